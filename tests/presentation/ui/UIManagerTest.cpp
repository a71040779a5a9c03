/*
 * Drives the UI manager through a headless scene that the fixture rebuilds for each test:
 * templates are registered by name, shown through the manager, then closed by code, taps or the
 * back key. Checks read the manager's lists, the callbacks, the log, and the events and tasks the
 * fixture records. Popups with zero outro finish closing inside the call, so those tests need no
 * frames; popups with an outro need stepped time. Closed objects are watched through Engine::Ref,
 * because raw pointers to them do not stay valid once frames run.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/presentation/ui/UISceneTest.h"

namespace UITest {
namespace {

using Corvane::UI::UIPopup;
using Corvane::UI::UIPopupResult;
using Corvane::UI::UIPopupShowMode;
using Corvane::UI::UIScreen;
using Corvane::UI::UIScreenShowMode;
using Corvane::UI::UIState;

// One row of the show mode table: the starting stack, the mode and the outro, then the counts
// expected at two moments, right after ShowPopup and after the outros.
struct PopupModeCase
{
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // only characters gtest accepts there.
    const char* label;
    int alreadyOpen;
    UIPopupShowMode mode;
    float outro;
    // Whether ShowPopup hands back the popup. This differs from being shown: CloseTwoWithoutOutro
    // gets null although the new popup is already open when the call returns.
    bool returned;
    // Open popups and queued ones right after the call, and open ones once every outro has ended.
    int openAfterShow;
    int queuedAfterShow;
    int openAfterSettle;
    // The new popup opened by then (and raised OnShowPopup), on top.
    bool newShown;
};

// Joins the scene fixture with the table row; gtest builds a new scene for each row, so no popup
// carries over between modes.
class PopupShowModes : public UISceneTest, public ::testing::WithParamInterface<PopupModeCase>
{};

// Runs one row: stack the old popups, show one more in the mode under test, then compare the
// counts at once and after the outros. For CloseTwoWithOutro that is 2 open and 1 queued first,
// then 1 open once both old popups have gone.
TEST_P(PopupShowModes, QueueAndOpenPopups)
{
    const PopupModeCase& c = GetParam();
    RegisterPopup("Old", 0.0f, c.outro);
    RegisterPopup("New", 0.0f, c.outro);
    // The old popups are opened with KeepPrevious whatever the row's mode is, so they stack up
    // instead of queueing or closing one another.
    for (int i = 0; i < c.alreadyOpen; ++i)
        ASSERT_NE(manager()->ShowPopup("Old", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::KeepPrevious),
                  nullptr);
    // The old popups raised OnShowPopup as well; without this the list could not be compared with
    // the new popup alone.
    shownPopups.clear();

    UIPopup* popup = manager()->ShowPopup("New", Corvane::UI::UIPopupParametersPtr(), c.mode);
    EXPECT_EQ(popup != nullptr, c.returned);
    EXPECT_EQ(static_cast<int>(manager()->ActivePopups().size()), c.openAfterShow);
    EXPECT_EQ(static_cast<int>(manager()->pendingPopups.size()), c.queuedAfterShow);

    // One second outlasts the longest outro in the table, 0.3, so closing popups have left and the
    // queue has moved on.
    StepSeconds(1.0f);
    auto open = OpenPopupNames();
    EXPECT_EQ(static_cast<int>(open.size()), c.openAfterSettle);
    // Compares two truth values, so a false row also proves something: in WaitBehindTwo the top
    // must still be an old popup and no event may have been raised for the new one.
    EXPECT_EQ(!open.empty() && open.back() == "New(Clone)", c.newShown);
    EXPECT_EQ(shownPopups == std::vector<std::string>{"New(Clone)"}, c.newShown)
        << ::testing::PrintToString(shownPopups);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PopupShowModes,
    ::testing::Values(
        PopupModeCase{"KeepNoneOpen", 0, UIPopupShowMode::KeepPrevious, 0.3f, true, 1, 0, 1, true},
        PopupModeCase{"WaitNoneOpen", 0, UIPopupShowMode::WaitForPreviousToClose, 0.3f, true, 1, 0, 1, true},
        PopupModeCase{"CloseNoneOpen", 0, UIPopupShowMode::ClosePrevious, 0.3f, true, 1, 0, 1, true},
        PopupModeCase{"KeepOverTwo", 2, UIPopupShowMode::KeepPrevious, 0.3f, true, 3, 0, 3, true},
        PopupModeCase{"WaitBehindTwo", 2, UIPopupShowMode::WaitForPreviousToClose, 0.3f, false, 2, 1, 2, false},
        PopupModeCase{"CloseTwoWithOutro", 2, UIPopupShowMode::ClosePrevious, 0.3f, false, 2, 1, 1, true},
        // The old popups finish closing inside the call; the queued one is still shown.
        PopupModeCase{"CloseTwoWithoutOutro", 2, UIPopupShowMode::ClosePrevious, 0.0f, false, 1, 0, 1, true}),
    [](const auto& info) { return std::string(info.param.label); });

// One way of closing a popup, paired with the result its closed callback must then receive.
struct ResultCase
{
    const char* label;
    // Takes the base fixture because PopupResults is declared further down; entries that need its
    // helpers cast down to it.
    std::function<void(UISceneTest&, UIPopup&)> close;
    UIPopupResult expected;
};

// Tap and ScreenPoint are protected in the scene fixture, and the table's lambdas are not members,
// so the public methods here give them a way in.
class PopupResults : public UISceneTest, public ::testing::WithParamInterface<ResultCase>
{
public:
    void TapAt(glm::vec2 p) { Tap(ScreenPoint(p)); }
    // Key down on one frame and up on the next, so the key is not left held when the method
    // returns.
    void Back()
    {
        Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
        Step();
        Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
        Step();
    }
};

// Whatever closes the popup, the callback must wait for the outro, run once, see the popup still
// listed and get the expected result; afterwards the popup is destroyed.
TEST_P(PopupResults, ClosedCallbackRunsOnceAfterTheOutroWithTheResult)
{
    RegisterPopup("Animated", 0.0f, 0.3f);
    std::vector<UIPopupResult> results;
    // Starts at -1, a size no list can have, so a callback that never ran cannot pass for one that
    // saw an empty list.
    int listedWhenCalled = -1;
    UIPopup* popup = manager()->ShowPopup(
        "Animated",
        [&](UIPopup*, UIPopupResult r) {
            results.push_back(r);
            listedWhenCalled = static_cast<int>(manager()->ActivePopups().size());
        },
        UIPopupShowMode::KeepPrevious);
    ASSERT_NE(popup, nullptr);
    // Turns false once the popup is destroyed, which the raw pointer cannot show.
    Engine::Ref<UIPopup> ref(popup);
    Step();
    GetParam().close(*this, *popup);
    // The tap and back key rows have already stepped two frames here, still well within the 0.3
    // outro.
    EXPECT_TRUE(results.empty()) << "the callback waits for the outro";
    StepSeconds(0.5f);
    // Must stop the test on failure, since the next check reads the first element.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], GetParam().expected);
    EXPECT_EQ(listedWhenCalled, 1) << "the popup is still listed while its callback runs";
    EXPECT_FALSE(manager()->AnyPopupActive());
    EXPECT_FALSE(ref) << "a closed popup is destroyed";
}

INSTANTIATE_TEST_SUITE_P(
    Results, PopupResults,
    ::testing::Values(ResultCase{"OkButton", [](UISceneTest&, UIPopup& p) { p.okButton->Press(); }, UIPopupResult::Ok},
                      ResultCase{"NoButton", [](UISceneTest&, UIPopup& p) { p.noButton->Press(); }, UIPopupResult::No},
                      ResultCase{"CloseButton", [](UISceneTest&, UIPopup& p) { p.closeButton->Press(); },
                                 UIPopupResult::Cancel},
                      ResultCase{"TapOnOk",
                                 [](UISceneTest& t, UIPopup&) {
                                     // The cast holds because these entries are run by
                                     // PopupResults tests alone. Canvas point (0, 0) becomes pixel
                                     // (540, 960), the middle of the Ok button.
                                     static_cast<PopupResults&>(t).TapAt({0, 0});
                                 },
                                 UIPopupResult::Ok},
                      ResultCase{"BackKey", [](UISceneTest& t, UIPopup&) { static_cast<PopupResults&>(t).Back(); },
                                 UIPopupResult::Cancel},
                      ResultCase{"PlainClose", [](UISceneTest&, UIPopup& p) { p.Close(); }, UIPopupResult::None},
                      // A second close during the outro does not restart it but replaces the result.
                      ResultCase{"ResultReplacedDuringOutro",
                                 [](UISceneTest&, UIPopup& p) {
                                     // Ok starts the outro, the press in between is refused, and
                                     // No arrives before the outro ends, so the callback reports
                                     // No and still runs once.
                                     p.ClosePopup(UIPopupResult::Ok);
                                     EXPECT_FALSE(p.okButton->Press()) << "not interactable while closing";
                                     p.ClosePopup(UIPopupResult::No);
                                 },
                                 UIPopupResult::No}),
    [](const auto& info) { return std::string(info.param.label); });

// With both durations zero no frame is needed: the popup is open when ShowPopup returns, and the
// will-close hook, the closed hook and the callback have run when Close returns.
TEST_F(UISceneTest, PopupWithoutIntroIsOpenAtOnceAndWithoutOutroClosesInsideClose)
{
    int calls = 0;
    UIPopup* popup = manager()->ShowPopup(
        "TestPopup", [&](UIPopup*, UIPopupResult) { ++calls; }, UIPopupShowMode::KeepPrevious);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->State(), UIState::Open);
    EXPECT_TRUE(popup->Interactable());
    // A reference into the popup itself. It and the raw pointer are last used before any frame is
    // stepped, since a closed popup is gone a frame later; keep Step calls out of this test.
    auto& hooks = static_cast<TestPopup*>(popup)->hooks;
    popup->Close();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hooks, (std::vector<std::string>{"awake", "init", "will-close", "closed"}));
    // Closing a popup that is already closed must not run the callback a second time.
    popup->Close();
    EXPECT_EQ(calls, 1);
}

// A close during the intro must not wait for it to finish: the popup may pass from Opening to its
// outro but never through Open.
TEST_F(UISceneTest, ClosingDuringTheIntroGoesStraightToTheOutro)
{
    RegisterPopup("Slow", 0.3f, 0.3f);
    UIPopup* popup = manager()->ShowPopup("Slow", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::KeepPrevious);
    ASSERT_NE(popup, nullptr);
    Engine::Ref<UIPopup> ref(popup);
    // Three frames are fewer than the 0.3 intro lasts, so the popup is still growing and its scale
    // is below 1.
    Step(3);
    EXPECT_EQ(popup->State(), UIState::Opening);
    EXPECT_LT(popup->transform().localScale().x, 1.0f);
    popup->Close();
    bool everOpen = false;
    // Looks at the state on each frame until the popup is destroyed. The limit of 40 frames keeps
    // a popup that never closes from hanging the test, and ref is tested before it is used.
    for (int i = 0; i < 40 && ref; ++i) {
        everOpen = everOpen || ref->State() == UIState::Open;
        Step();
    }
    EXPECT_FALSE(everOpen);
    EXPECT_FALSE(ref);
}

// The templates have no outro, so each Close finishes at once and opens the next in the queue
// within the same call. The four rounds therefore see A, B, C and D without a single frame.
TEST_F(UISceneTest, QueuedPopupsOpenOneAtATimeInOrder)
{
    for (const char* n : {"A", "B", "C", "D"})
        RegisterPopup(n);
    manager()->ShowPopup("A", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::KeepPrevious);
    for (const char* n : {"B", "C", "D"})
        EXPECT_EQ(manager()->ShowPopup(n, Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::WaitForPreviousToClose),
                  nullptr);
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        auto open = OpenPopupNames();
        // Both the name and the popup to close are taken from index 0, so exactly one must be open
        // before going on.
        ASSERT_EQ(open.size(), 1u);
        order.push_back(open[0]);
        manager()->ActivePopups()[0]->Close();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A(Clone)", "B(Clone)", "C(Clone)", "D(Clone)"}));
    EXPECT_EQ(shownPopups, order) << "queued popups raise OnShowPopup when they leave the queue";
}

// KeepPrevious passes by the queue. Closing C does not release B, because A is still open; B opens
// when the last open popup has gone.
TEST_F(UISceneTest, KeepPreviousWhileQueuedOpensOnTopAndTheQueueWaits)
{
    RegisterPopup("A");
    RegisterPopup("B");
    RegisterPopup("C");
    manager()->ShowPopup("A", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::KeepPrevious);
    manager()->ShowPopup("B", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::WaitForPreviousToClose);
    UIPopup* c = manager()->ShowPopup("C", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::KeepPrevious);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(OpenPopupNames(), (std::vector<std::string>{"A(Clone)", "C(Clone)"}));
    c->Close();
    EXPECT_EQ(OpenPopupNames(), (std::vector<std::string>{"A(Clone)"}));
    // Closes what is open but does not empty the queue, so B takes the place of A.
    manager()->CloseAllPopups();
    EXPECT_EQ(OpenPopupNames(), (std::vector<std::string>{"B(Clone)"}));
    EXPECT_TRUE(log().Contains("Closing popup A(Clone)"));
}

// A queued name without a template must be logged and dropped, not block those behind it: one
// Close on A leaves C open and the queue empty.
TEST_F(UISceneTest, QueuedPopupWithMissingTemplateDoesNotStallTheQueue)
{
    RegisterPopup("A");
    RegisterPopup("C");
    manager()->ShowPopup("A", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::KeepPrevious);
    manager()->ShowPopup("Missing", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::WaitForPreviousToClose);
    manager()->ShowPopup("C", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::WaitForPreviousToClose);
    manager()->ActivePopups()[0]->Close();
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "No popup with name Missing found in UI/Popups"));
    EXPECT_EQ(OpenPopupNames(), (std::vector<std::string>{"C(Clone)"}));
    EXPECT_TRUE(manager()->pendingPopups.empty());
}

// The closing popup is still listed while its callback runs, so a waiting popup shown from there
// is queued and null comes back. It opens before the outer Close returns.
TEST_F(UISceneTest, PopupFromInsideTheClosedCallbackFollowsTheModes)
{
    RegisterPopup("Next");
    manager()->ShowPopup(
        "TestPopup",
        [&](UIPopup*, UIPopupResult) {
            EXPECT_EQ(manager()->ShowPopup("Next", Corvane::UI::UIPopupParametersPtr(),
                                           UIPopupShowMode::WaitForPreviousToClose),
                      nullptr);
        },
        UIPopupShowMode::KeepPrevious);
    manager()->ActivePopups()[0]->Close();
    EXPECT_EQ(OpenPopupNames(), (std::vector<std::string>{"Next(Clone)"}));
}

// Parameters that derive from the common base but not from UIPopupParameters are reported as an
// error, and the popup then sees none.
TEST_F(UISceneTest, ParametersOfAnotherTypeAreLogged)
{
    UIPopup* popup =
        manager()->ShowPopup("TestPopup", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::KeepPrevious);
    ASSERT_NE(popup, nullptr);
    class Foreign : public Corvane::UI::UIBaseParameters
    {};
    // ShowPopup has already initialised and opened this popup, so its state is set back by hand
    // before Init is called on it again.
    popup->state = UIState::Closed;
    popup->Init(std::make_shared<Foreign>());
    // The exact text; the popup goes in the line's context.
    auto line = log().FindExact(Engine::LogType::Error, "Received parameters must extend UIPopupParameters");
    ASSERT_TRUE(line) << Engine::Testing::Dump(log());
    EXPECT_NE(line->context.find(popup->gameObject().name()), std::string::npos) << line->context;
    // TestPopup records this text when the parameters handed to its hook are null.
    EXPECT_EQ(static_cast<TestPopup*>(popup)->hooks.back(), "init-none");
}

// The blocker is moved among the popups as siblings. With two open the order is a at 0, blocker at
// 1, b at 2; once b closes the blocker drops to 0, under a.
TEST_F(UISceneTest, PopupBlockerSitsBehindTheTopPopup)
{
    EXPECT_FALSE(popupBlocker->activeSelf());
    auto* collider = popupBlocker->GetComponent<Engine::UI::BoxCollider2D>();
    ASSERT_NE(collider, nullptr);
    // Both colliders take the canvas reference size of 1080 by 1920; the 3D one has no depth.
    EXPECT_EQ(collider->size, glm::vec2(1080.0f, 1920.0f));
    auto* collider3d = manager()->popupBlocker3d->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(collider3d, nullptr);
    EXPECT_EQ(collider3d->size(), glm::vec3(1080.0f, 1920.0f, 0.0f));

    UIPopup* a = manager()->ShowPopup("TestPopup", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::KeepPrevious);
    UIPopup* b = manager()->ShowPopup("TestPopup", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::KeepPrevious);
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(popupBlocker->activeSelf());
    EXPECT_EQ(popupBlocker->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(b->transform().GetSiblingIndex(), 2);
    auto* image = popupBlocker->GetComponent<Engine::UI::Image>();
    EXPECT_EQ(image->color(), manager()->BlockerBlack);
    b->Close();
    EXPECT_EQ(popupBlocker->transform().GetSiblingIndex(), 0);
    a->Close();
    EXPECT_FALSE(popupBlocker->activeSelf());
}

// The blocker's colour is worked out again when the top popup changes, not kept from when that
// popup was first shown.
TEST_F(UISceneTest, BlockerLookFollowsTheNewTopPopup)
{
    UIPopup* a = manager()->ShowPopup("TestPopup", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::KeepPrevious);
    // Set after a is already open, so it shows only once b has closed and a is on top again.
    static_cast<TestPopup*>(a)->useBlocker = false;
    UIPopup* b = manager()->ShowPopup("TestPopup", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::KeepPrevious);
    auto* image = popupBlocker->GetComponent<Engine::UI::Image>();
    EXPECT_EQ(image->color(), manager()->BlockerBlack);
    b->Close();
    EXPECT_EQ(image->color(), manager()->BlockerTransparent);
}

// A screen that hides or disables the others records their state in its own entry and puts it back
// when it closes.
TEST_F(UISceneTest, ScreenHidePreviousAndDisablePreviousAreRestoredOnClose)
{
    UIScreen* first = manager()->ShowScreen("TestScreen", UIScreenShowMode::ClosePrevious);
    UIScreen* second = manager()->ShowScreen("TestScreen", UIScreenShowMode::KeepPrevious);
    // Makes the two earlier screens differ, so restoring recorded values can be told apart from
    // simply enabling everything.
    second->SetInteractable(false);
    UIScreen* hider = manager()->ShowScreen("TestScreen", UIScreenShowMode::HidePrevious);
    ASSERT_TRUE(first && second && hider);
    EXPECT_FALSE(first->Visible());
    EXPECT_FALSE(second->Visible());
    EXPECT_EQ(manager()->activeScreens.back().oldScreenStates.size(), 2u);
    hider->Close();
    EXPECT_TRUE(first->Visible());
    EXPECT_TRUE(second->Visible());
    EXPECT_TRUE(first->Interactable());
    EXPECT_FALSE(second->Interactable()) << "interactability is restored as recorded";

    // The second screen is already not interactable, so one state is recorded here against two for
    // the hider, and closing leaves that screen as it was.
    UIScreen* disabler = manager()->ShowScreen("TestScreen", UIScreenShowMode::DisablePrevious);
    EXPECT_FALSE(first->Interactable());
    EXPECT_TRUE(first->Visible());
    ASSERT_EQ(manager()->activeScreens.back().oldScreenStates.size(), 1u) << "only interactable screens are recorded";
    disabler->Close();
    EXPECT_TRUE(first->Interactable());
    EXPECT_FALSE(second->Interactable());
}

// ClosePrevious takes effect even when the new screen cannot be found, which leaves no active
// screen. Screens keep the plain template name, whereas popups get "(Clone)" added.
TEST_F(UISceneTest, ScreenClosePreviousAndUnknownScreen)
{
    Engine::Ref<UIScreen> first(manager()->ShowScreen("TestScreen", UIScreenShowMode::ClosePrevious));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject().name(), "TestScreen");
    EXPECT_EQ(manager()->GetActiveScreen("TestScreen"), first.get());
    EXPECT_EQ(manager()->GetVisibleScreen(), first.get());
    shownScreens.clear();
    EXPECT_EQ(manager()->ShowScreen("Nowhere", UIScreenShowMode::ClosePrevious), nullptr);
    // Gives the closed screen a frame to be destroyed before the reference is checked.
    Step();
    EXPECT_FALSE(first);
    EXPECT_TRUE(manager()->activeScreens.empty());
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "No screen with name Nowhere found in UI/Screens"));
    // The show event is raised with the requested name although no screen came of it.
    EXPECT_EQ(shownScreens, std::vector<std::string>{"Nowhere"});
}

// A template that exists but has neither a screen nor a popup component gives null. The messages
// end after "in " because the template goes in the log line's context, so the match is on the
// exact text.
TEST_F(UISceneTest, TemplatesWithoutTheirComponentAreLoggedWithTheTemplateAsContext)
{
    auto plain = [](Engine::SceneObject& root) { Engine::UI::RectTransform::Ensure(root); };
    Engine::Resources::RegisterTemplate("UI/Screens/Plain", plain);
    Engine::Resources::RegisterTemplate("UI/Popups/Plain", plain);
    auto* factory = Corvane::UI::UIManagerFactory::Instance();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->GetScreenInstance("Plain"), nullptr);
    EXPECT_EQ(factory->GetPopupInstance("Plain"), nullptr);
    for (const char* text : {"Missing GUIScreen component in ", "Missing GUIPopup component in "}) {
        auto line = log().FindExact(Engine::LogType::Error, text);
        ASSERT_TRUE(line) << text << Engine::Testing::Dump(log());
        EXPECT_FALSE(line->context.empty());
    }
}

// A screen that is open under the name but is of another type gives null, just as an unknown name
// does.
TEST_F(UISceneTest, TypedScreenLookupOfTheWrongTypeIsNone)
{
    RegisterScreen<OtherScreen>("Other");
    manager()->ShowScreen("Other", UIScreenShowMode::KeepPrevious);
    EXPECT_NE(manager()->GetActiveScreen<OtherScreen>("Other"), nullptr);
    EXPECT_EQ(manager()->GetActiveScreen<TestScreen>("Other"), nullptr);
    EXPECT_EQ(manager()->GetActiveScreen<OtherScreen>("Missing"), nullptr);
}

// Shows and hides are counted: two shows need two hides before the blocker goes. Its look, meaning
// tint and spinner, is switched separately and leaves both the count and the blocking object
// alone.
TEST_F(UISceneTest, WaitBlockerCountsAndKeepsItsLookApart)
{
    // Children are taken by index, so this relies on the fixture creating the tint first and the
    // spinner second.
    auto* tint = waitBlocker->transform().GetChild(0)->gameObject().GetComponent<Engine::UI::Image>();
    Engine::SceneObject& spinner = waitBlocker->transform().GetChild(1)->gameObject();
    manager()->ShowWaitBlocker();
    manager()->ShowWaitBlocker();
    EXPECT_TRUE(waitBlocker->activeSelf());
    EXPECT_EQ(tint->color(), manager()->BlockerBlack);
    EXPECT_TRUE(spinner.activeSelf());
    manager()->SetWaitBlockerVisibility(false);
    EXPECT_EQ(tint->color(), manager()->BlockerTransparent);
    EXPECT_FALSE(spinner.activeSelf());
    EXPECT_TRUE(waitBlocker->activeSelf()) << "the look does not hide the blocker";
    manager()->HideWaitBlocker();
    EXPECT_TRUE(waitBlocker->activeSelf()) << "two shows, one hide";
    manager()->HideWaitBlocker();
    EXPECT_FALSE(waitBlocker->activeSelf());
    // One hide too many stops at 0 and does not go to -1; otherwise the next show would reach just
    // 0 instead of 1.
    manager()->HideWaitBlocker();
    EXPECT_EQ(manager()->waitCount, 0);
    manager()->ShowWaitBlocker();
    EXPECT_EQ(manager()->waitCount, 1);
    EXPECT_EQ(tint->color(), manager()->BlockerBlack) << "showing again brings the dark look back";
}

// Three presses go to Top, then Bottom, then the screen. A popup consumes the key, so the screen's
// counter stays at 0 until no popup is left.
TEST_F(UISceneTest, BackKeyGoesToTheTopPopupElseTheLatestScreen)
{
    auto* screen = static_cast<TestScreen*>(manager()->ShowScreen("TestScreen", UIScreenShowMode::ClosePrevious));
    RegisterPopup("Bottom");
    RegisterPopup("Top");
    std::vector<std::string> closed;
    auto record = [&](UIPopup* p, UIPopupResult) { closed.push_back(p->gameObject().name()); };
    manager()->ShowPopup("Bottom", record, UIPopupShowMode::KeepPrevious);
    manager()->ShowPopup("Top", record, UIPopupShowMode::KeepPrevious);
    auto back = [&] {
        Engine::Input::InjectKey(Engine::KeyCode::Escape, true);
        Step();
        Engine::Input::InjectKey(Engine::KeyCode::Escape, false);
        Step();
    };
    back();
    EXPECT_EQ(closed, std::vector<std::string>{"Top(Clone)"});
    EXPECT_EQ(screen->backKeys, 0);
    back();
    back();
    EXPECT_EQ(closed, (std::vector<std::string>{"Top(Clone)", "Bottom(Clone)"}));
    EXPECT_EQ(screen->backKeys, 1);
}

// A tap on the Play button passes through the input and event systems and ends as a configured
// task named ButtonPressed.
TEST_F(UISceneTest, ButtonClickStartsButtonPressed)
{
    UIScreen* screen = manager()->ShowScreen("TestScreen", UIScreenShowMode::ClosePrevious);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->ButtonsList().count("Play"), 1u);
    Step();
    Tap(ScreenPoint({0, 0}));
    EXPECT_EQ(launcher->started, std::vector<std::string>{"ButtonPressed"});
    // The button is 200 by 100 around the centre, so canvas point (400, 400) lies well outside it.
    Tap(ScreenPoint({400, 400}));
    EXPECT_EQ(launcher->started.size(), 1u) << "a tap beside the button starts nothing";
}

// One press on Ok does two things: it closes the popup, whose callback runs inside Press as there
// is no outro, and it still starts the button task.
TEST_F(UISceneTest, PopupOkPressClosesThenReportsThePress)
{
    std::vector<std::string> order;
    UIPopup* popup = manager()->ShowPopup(
        "TestPopup", [&](UIPopup*, UIPopupResult) { order.push_back("closed"); }, UIPopupShowMode::KeepPrevious);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->ButtonsList().size(), 3u);
    popup->okButton->Press();
    EXPECT_EQ(order, std::vector<std::string>{"closed"});
    EXPECT_EQ(launcher->started, std::vector<std::string>{"ButtonPressed"});
}

// Replaces the press handler to record the name it is given, so the tests can tell a button's
// table key from its reported name.
class NamedPress : public Corvane::UI::UIScreen
{
public:
    std::vector<std::string> pressed;
    void OnButtonPress(const std::string& name) override { pressed.push_back(name); }
};

// Five buttons give four table entries, because the second "Same" is logged and left out. A
// ButtonId decides the key, yet a press reports the object's name.
TEST_F(UISceneTest, ButtonTableKeysAndDuplicates)
{
    Engine::Resources::RegisterTemplate("UI/Screens/Keys", [](Engine::SceneObject& root) {
        Engine::UI::RectTransform::Ensure(root);
        root.AddComponent<NamedPress>();
        AddButton(root, "Same", {0, 0});
        AddButton(root, "Same", {0, 200});
        auto* withId = AddButton(root, "Shop", {0, 400});
        withId->gameObject().AddComponent<Corvane::UI::ButtonId>()->Id = "dock_shop";
        auto* emptyId = AddButton(root, "Empty", {0, 600});
        // With its Id not set, the component still decides the key: the button is not listed as
        // "Empty", although ComponentId falls back to that name.
        emptyId->gameObject().AddComponent<Corvane::UI::ButtonId>();
        Engine::UI::Button* hidden = AddButton(root, "Hidden", {0, -400});
        // Inactive buttons must be in the table too, or SetButtonVisible could not bring them back
        // by name.
        hidden->gameObject().SetActive(false);
    });
    auto* screen = static_cast<NamedPress*>(manager()->ShowScreen("Keys", UIScreenShowMode::ClosePrevious));
    ASSERT_NE(screen, nullptr);
    auto& table = screen->ButtonsList();
    EXPECT_EQ(table.size(), 4u);
    EXPECT_TRUE(table.count("Same") && table.count("dock_shop") && table.count("") && table.count("Hidden"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Duplicated button name: Same"));
    EXPECT_EQ(screen->ButtonsList()[""]->GetComponent<Corvane::UI::ButtonId>()->ComponentId(), "Empty");

    table["dock_shop"]->Press();
    EXPECT_EQ(screen->pressed, std::vector<std::string>{"Shop"}) << "the press reports the object's name";
    auto buttons = screen->gameObject().GetComponentsInChildren<Engine::UI::Button>(true);
    // Found through the hierarchy because the table no longer leads to it; index 1 is the second
    // "Same" in creation order.
    buttons[1]->Press();
    EXPECT_EQ(screen->pressed.size(), 1u) << "the left-out duplicate reports nothing";

    screen->SetButtonVisible("dock_shop", false);
    EXPECT_FALSE(table["dock_shop"]->gameObject().activeSelf());
    screen->SetButtonInteractable("Same", false);
    EXPECT_FALSE(table["Same"]->interactable());
    screen->SetButtonVisible("nope", true);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Missing button id nope"));

    // A second build of the table does not double the press listeners.
    screen->UpdateButtonsList();
    // One press must add one name; a listener registered twice would leave "Hidden" in the list
    // two times.
    screen->ButtonsList()["Hidden"]->gameObject().SetActive(true);
    screen->ButtonsList()["Hidden"]->Press();
    EXPECT_EQ(screen->pressed, (std::vector<std::string>{"Shop", "Hidden"}));
}

// Groups settle duplicates the other way round from buttons: the error is logged too, but the
// later group replaces the earlier one.
TEST_F(UISceneTest, GroupTableLaterDuplicateWins)
{
    Engine::Resources::RegisterTemplate("UI/Screens/Groups", [](Engine::SceneObject& root) {
        Engine::UI::RectTransform::Ensure(root);
        root.AddComponent<TestScreen>();
        for (const char* n : {"first", "second"})
            Engine::UI::RectTransform::CreateObject(n, &root)->AddComponent<Corvane::UI::Groups::UIGroup>()->Name =
                "panel";
    });
    UIScreen* screen = manager()->ShowScreen("Groups", UIScreenShowMode::ClosePrevious);
    auto* group = screen->GetGroup("panel");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->gameObject().name(), "second");
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Duplicated group name: panel"));
    screen->SetGroupVisible("panel", false);
    EXPECT_FALSE(group->gameObject().activeSelf());
    EXPECT_EQ(screen->GetGroup("none"), nullptr);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Missing UIGroup none"));
}

// A popup must be able to finish closing without its manager: the callback runs and the object is
// still destroyed.
TEST_F(UISceneTest, PopupClosingWithoutAManagerIsStillDestroyed)
{
    UIPopup* popup =
        manager()->ShowPopup("TestPopup", Corvane::UI::UIPopupParametersPtr(), UIPopupShowMode::KeepPrevious);
    ASSERT_NE(popup, nullptr);
    Engine::Ref<UIPopup> ref(popup);
    // Moved to the scene root first, so the popup cannot be destroyed along with a parent that
    // belongs to the manager.
    popup->transform().SetParent(nullptr, false);
    // From here on the test must not use the manager; the callback is therefore set directly on
    // the popup.
    Engine::Object::DestroyImmediate(&manager()->gameObject());
    int calls = 0;
    popup->popupClosedCallback = [&](UIPopup*, UIPopupResult) { ++calls; };
    popup->Close();
    EXPECT_EQ(calls, 1);
    Step();
    EXPECT_FALSE(ref);
}

} // namespace
} // namespace UITest
