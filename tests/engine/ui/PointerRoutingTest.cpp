/*
 * Lays out boxes on a canvas, plays touches at chosen points and checks which objects hear of them
 * and in what order. Recorder components turn each callback into a word in a list, and buttons
 * count their clicks, so a test compares a whole sequence or a number. The tests build the scene
 * first, call Step(), then send Tap() or a Down(), Move(), Up() series through the event system
 * the fixture holds. Boxes are placed by their centre, so a 200 x 200 box at {0, 0} reaches 100 to
 * each side.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/ui/UITestCanvas.h"

namespace UIEngineTest {
namespace {

using Engine::UI::PointerEventData;

// Records every pointer event it gets, with the deltas of drags.
class Recorder : public Engine::Behaviour,
                 public Engine::UI::IPointerDownHandler,
                 public Engine::UI::IPointerUpHandler,
                 public Engine::UI::IPointerClickHandler,
                 public Engine::UI::IPointerEnterHandler,
                 public Engine::UI::IPointerExitHandler,
                 public Engine::UI::IInitializePotentialDragHandler,
                 public Engine::UI::IBeginDragHandler,
                 public Engine::UI::IDragHandler,
                 public Engine::UI::IEndDragHandler
{
public:
    // Words of all kinds share one list in call order, so comparing it also checks how the
    // callbacks interleave.
    std::vector<std::string> events;
    // Gets one entry for each "drag" word. Clearing events leaves it as it is, so a test that
    // reads both after a clear has to clear this too.
    std::vector<glm::vec2> dragDeltas;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back("up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
    void OnPointerEnter(PointerEventData&) override { events.push_back("enter"); }
    void OnPointerExit(PointerEventData&) override { events.push_back("exit"); }
    void OnInitializePotentialDrag(PointerEventData&) override { events.push_back("potential"); }
    void OnBeginDrag(PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(PointerEventData& e) override
    {
        events.push_back("drag");
        dragDeltas.push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { events.push_back("end"); }
};

using Events = std::vector<std::string>;

TEST_F(CanvasTest, TapGivesEnterDownUpClickExit)
{
    auto* r = Box("Target", {0, 0}, {200, 200})->gameObject().AddComponent<Recorder>();
    Step();
    Tap({10, 10});
    // "potential" follows every press this handler takes, whether or not a drag comes of it.
    // "exit" is last because lifting the touch also ends the hover.
    EXPECT_EQ(r->events, (Events{"enter", "down", "potential", "up", "click", "exit"}));
    r->events.clear();
    // 300 lies beyond the box's edge at 100, so not even "enter" is expected.
    Tap({300, 300});
    EXPECT_TRUE(r->events.empty());
}

TEST_F(CanvasTest, ReleaseElsewhereIsNoClick)
{
    auto* r = Box("Target", {0, 0}, {200, 200})->gameObject().AddComponent<Recorder>();
    // Recorder also handles drags, so with a threshold under 400 the move below would add "begin",
    // "drag" and "end" to the list.
    eventSystem->pixelDragThreshold = 1000;
    Step();
    Down({0, 0});
    Move({400, 0});
    Up();
    // The exit comes with the move off the box, before the release. The release still goes to the
    // object that was pressed, but without a click since the pointer is no longer over it.
    EXPECT_EQ(r->events, (Events{"enter", "down", "potential", "exit", "up"}));
}

struct GroupCase
{
    const char* label;
    bool blocksRaycasts;
    bool interactable;
    // What a tap on the overlapping area does.
    bool overlayHit;
    bool buttonClicked;
};

class CanvasGroupRouting : public CanvasTest, public ::testing::WithParamInterface<GroupCase>
{};

// The group's two flags are told apart here: blocksRaycasts decides whether the panel is hit at
// all, while interactable set to false still lets the panel take the tap and keep it from the
// button.
TEST_P(CanvasGroupRouting, OverlayUnderAGroupBlocksOrLetsThrough)
{
    const GroupCase& c = GetParam();
    auto* button = Box("Button", {0, 0}, {300, 300})->gameObject().AddComponent<Engine::UI::Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // A panel drawn after the button, covering it, under a canvas group.
    auto* panel = Box("Panel", {0, 0}, {600, 600});
    auto* group = panel->gameObject().AddComponent<Engine::UI::CanvasGroup>();
    group->blocksRaycasts = c.blocksRaycasts;
    group->interactable = c.interactable;
    auto* overlay = panel->gameObject().AddComponent<Recorder>();
    Step();
    Tap({0, 0});
    EXPECT_EQ(!overlay->events.empty(), c.overlayHit);
    EXPECT_EQ(clicks, c.buttonClicked ? 1 : 0);
    // Two hits are the panel and the button beneath it; with blocksRaycasts off the panel drops
    // out and the button alone is left.
    EXPECT_EQ(eventSystem->RaycastAll(ScreenPoint({0, 0})).size(), c.blocksRaycasts ? 2u : 1u);
}

// The label becomes the end of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Groups, CanvasGroupRouting,
                         ::testing::Values(GroupCase{"Blocks", true, true, true, false},
                                           GroupCase{"BlocksWhileNotInteractable", true, false, true, false},
                                           GroupCase{"LetsThrough", false, true, false, true}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CanvasTest, ButtonUnderANonInteractableGroupGetsThePressButDoesNotClick)
{
    auto* rt = Box("Button", {0, 0}, {300, 300});
    auto* button = rt->gameObject().AddComponent<Engine::UI::Button>();
    // The group sits on the canvas object, above the button, so its setting has to reach down the
    // hierarchy.
    auto* group = canvasObject->AddComponent<Engine::UI::CanvasGroup>();
    group->interactable = false;
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Step();
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    // The group allows clicks again by now, so the count staying at 1 shows that the button's own
    // flag is enough to stop them.
    button->SetInteractable(false);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasTest, LaterSiblingsAndHigherCanvasesAreOnTop)
{
    auto* below = Box("Below", {0, 0}, {200, 200})->gameObject().AddComponent<Recorder>();
    auto* above = Box("Above", {0, 0}, {200, 200})->gameObject().AddComponent<Recorder>();
    Step();
    Tap({0, 0});
    EXPECT_TRUE(below->events.empty());
    EXPECT_FALSE(above->events.empty());

    above->events.clear();
    // The first sibling is drawn first and so lies underneath: the same tap now belongs to the
    // other box.
    above->transform().SetAsFirstSibling();
    Step();
    Tap({0, 0});
    EXPECT_FALSE(below->events.empty());
    EXPECT_TRUE(above->events.empty());

    Engine::SceneObject* overlayCanvas = Engine::UI::RectTransform::CreateObject("Overlay");
    // Canvas order outranks sibling order, so the small box here wins over the larger ones of the
    // first canvas.
    overlayCanvas->AddComponent<Engine::UI::Canvas>()->sortingOrder = 5;
    auto* top = Box("Top", {0, 0}, {50, 50}, overlayCanvas)->gameObject().AddComponent<Recorder>();
    below->events.clear();
    Step();
    Tap({0, 0});
    EXPECT_FALSE(top->events.empty());
    EXPECT_TRUE(below->events.empty());
}

TEST_F(CanvasTest, HandlersBubbleUpToTheNearestParent)
{
    auto* parent = Box("Parent", {0, 0}, {400, 400});
    auto* r = parent->gameObject().AddComponent<Recorder>();
    // The child has a graphic to hit but no handler. It covers the parent at the tapped point, so
    // the events have to climb, and the parent must get each of them once although its own graphic
    // lies there too.
    Box("Child", {0, 0}, {100, 100}, &parent->gameObject());
    Step();
    Tap({0, 0});
    EXPECT_EQ(r->events, (Events{"enter", "down", "potential", "up", "click", "exit"}));
}

TEST_F(CanvasTest, DragStartsOnlyPastTheThreshold)
{
    auto* r = Box("Target", {0, 0}, {600, 600})->gameObject().AddComponent<Recorder>();
    eventSystem->pixelDragThreshold = 20;
    Step();
    Down({0, 0});
    Move({10, 0});
    EXPECT_EQ(r->events, (Events{"enter", "down", "potential"})) << "10 px is below the threshold";
    Move({25, 0});
    Move({40, 5});
    Up();
    // One object handles both: the press stays with it through the drag.
    EXPECT_EQ(r->events, (Events{"enter", "down", "potential", "begin", "drag", "drag", "up", "click", "end", "exit"}));
    ASSERT_EQ(r->dragDeltas.size(), 2u);
    // The deltas run from the previous pointer position, not from the press: 25 - 10 = 15, then 40
    // - 25 = 15 and 5 - 0 = 5. The first 10 pixels, moved below the threshold, are in neither.
    EXPECT_EQ(r->dragDeltas[0], glm::vec2(15, 0));
    EXPECT_EQ(r->dragDeltas[1], glm::vec2(15, 5));
}

TEST_F(CanvasTest, ADragCancelsTheClickOfAnotherPressHandler)
{
    // The button sits inside a draggable panel: a drag goes to the panel and the button is not clicked.
    auto* panel = Box("Panel", {0, 0}, {600, 600});
    auto* r = panel->gameObject().AddComponent<Recorder>();
    auto* button =
        Box("Button", {0, 0}, {200, 200}, &panel->gameObject())->gameObject().AddComponent<Engine::UI::Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Step();
    Down({0, 0});
    Move({100, 0});
    Up();
    EXPECT_EQ(clicks, 0);
    // Zero clicks alone would not show that the panel took over the drag; its "end" does.
    EXPECT_NE(std::find(r->events.begin(), r->events.end(), "end"), r->events.end());
    // The cancelling lasts for that one press, so a plain tap clicks again.
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasTest, PointerOverUIFollowsTheTouch)
{
    Box("Target", {0, 0}, {200, 200});
    Step();
    EXPECT_FALSE(Engine::Input::IsPointerOverUI(0));
    Down({0, 0});
    EXPECT_TRUE(Engine::Input::IsPointerOverUI(0));
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject());
    Up();
    // A second pointer id pressed far outside the box: the answer is given for each pointer by its
    // own position.
    Down({500, 900}, 1);
    EXPECT_FALSE(Engine::Input::IsPointerOverUI(1));
    Up(1);
}

TEST_F(CanvasTest, DisabledTargetsAndInactiveObjectsAreNotHit)
{
    auto* rt = Box("Target", {0, 0}, {200, 200});
    auto* r = rt->gameObject().AddComponent<Recorder>();
    // The box's image is what the raycast hits, so switching it off hides the recorder behind it
    // too.
    rt->gameObject().GetComponent<Engine::UI::Image>()->raycastTarget = false;
    Step();
    Tap({0, 0});
    EXPECT_TRUE(r->events.empty());
    rt->gameObject().GetComponent<Engine::UI::Image>()->raycastTarget = true;
    // Now the image can be hit again, but a disabled component is passed over as a handler.
    r->SetEnabled(false);
    Tap({0, 0});
    EXPECT_TRUE(r->events.empty());
}

TEST_F(CanvasTest, DestroyingTheTargetDuringAPressIsSafe)
{
    auto* rt = Box("Target", {0, 0}, {200, 200});
    rt->gameObject().AddComponent<Recorder>();
    Step();
    Down({0, 0});
    // The press still has this object as its target when it is destroyed. The move and the release
    // then run without it, and the test passes if they and the last Step() return.
    Engine::Object::Destroy(&rt->gameObject());
    Move({100, 0});
    Up();
    Step();
    SUCCEED();
}

} // namespace
} // namespace UIEngineTest
