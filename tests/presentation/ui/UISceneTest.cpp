/*
 * Builds the scene the interface tests share and takes it down again. SetUp creates the canvas,
 * the event system, the factory and a manager wired to its containers and blockers, then hooks
 * recorders to the show events and the task launcher. Templates are stored as functions that build
 * their objects when a screen or popup is requested. The launcher and the input state outlive a
 * scene, so TearDown resets them.
 */
#include "tests/presentation/ui/UISceneTest.h"

#include "engine/assets/Resources.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace UITest {

using Engine::SceneObject;
using Engine::UI::RectTransform;

// The position is relative to the parent's anchor, and the cast relies on CreateObject giving the
// object a RectTransform.
Engine::UI::Button* UISceneTest::AddButton(SceneObject& parent, const std::string& name, glm::vec2 position,
                                           glm::vec2 size)
{
    SceneObject* o = RectTransform::CreateObject(name, &parent);
    auto* rt = static_cast<RectTransform*>(&o->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    o->AddComponent<Engine::UI::Image>();
    return o->AddComponent<Engine::UI::Button>();
}

// The durations are captured by value because the template runs later, after this call has
// returned. The buttons are 200 wide and 300 apart, so they do not overlap and a tap hits one at
// most.
void UISceneTest::RegisterPopup(const std::string& name, float intro, float outro)
{
    Engine::Resources::RegisterTemplate("UI/Popups/" + name, [intro, outro](SceneObject& root) {
        RectTransform::Ensure(root);
        auto* popup = root.AddComponent<TestPopup>();
        popup->introDuration = intro;
        popup->outroDuration = outro;
        popup->okButton = AddButton(root, "Ok", glm::vec2(0.0f));
        popup->noButton = AddButton(root, "No", glm::vec2(-300.0f, 0.0f));
        popup->closeButton = AddButton(root, "Close", glm::vec2(300.0f, 0.0f));
    });
}

void UISceneTest::SetUp()
{
    HeadlessTest::SetUp();
    canvas = RectTransform::CreateObject("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    auto* scaler = canvas->AddComponent<Engine::UI::CanvasScaler>();
    scaler->uiScaleMode = Engine::UI::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = glm::vec2(1080.0f, 1920.0f);
    SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    SceneObject::Create("UIManagerFactory")->AddComponent<Corvane::UI::UIManagerFactory>();

    SceneObject* managerObject = RectTransform::CreateObject("UIManager", canvas);
    // The manager stays inactive while its fields are filled in, so it is activated with its
    // containers and blockers in place.
    managerObject->SetActive(false);
    auto* m = managerObject->AddComponent<Corvane::UI::UIManager>();
    SceneObject* main = RectTransform::CreateObject("Main", canvas);
    m->mainContainer = static_cast<RectTransform*>(&main->transform());
    m->screensContainer = static_cast<RectTransform*>(&RectTransform::CreateObject("Screens")->transform());
    m->popupsContainer = static_cast<RectTransform*>(&RectTransform::CreateObject("Popups")->transform());
    waitBlocker = RectTransform::CreateObject("WaitBlocker", main);
    // Tests fetch the tint as child 0 and the spinner as child 1, so this order matters.
    RectTransform::CreateObject("Tint", waitBlocker)->AddComponent<Engine::UI::Image>();
    RectTransform::CreateObject("Spinner", waitBlocker);
    waitBlocker->SetActive(false);
    m->waitBlocker = waitBlocker;
    // Not deactivated here, unlike the wait blocker; the tests expect the manager to have hidden
    // it by the end of SetUp.
    popupBlocker = RectTransform::CreateObject("PopupBlocker", main);
    m->popupBlocker = popupBlocker;
    m->popupBlocker3d = SceneObject::Create("PopupBlocker3d");
    managerObject->SetActive(true);

    m->OnShowPopup.Add([this](Corvane::UI::UIManager*, const Corvane::UI::Events::ShowPopupEventArgs& e) {
        shownPopups.push_back(e.PopupName);
    });
    m->OnShowScreen.Add([this](Corvane::UI::UIManager*, const Corvane::UI::Events::ShowScreenEventArgs& e) {
        shownScreens.push_back(e.ScreenName);
    });
    launcher = std::make_shared<RecordingLauncher>();
    Corvane::UI::UITaskLauncher::SetLauncher(launcher);
    RegisterPopup("TestPopup");
    RegisterScreen("TestScreen");
    Step();
}

// Clears the shared launcher and any injected keys or touches before the base teardown, so the
// next test starts without them.
void UISceneTest::TearDown()
{
    Corvane::UI::UITaskLauncher::SetLauncher(nullptr);
    Engine::Input::Reset();
    HeadlessTest::TearDown();
}

void UISceneTest::Tap(glm::vec2 screen)
{
    Engine::Input::InjectTouchBegin(0, screen);
    Step();
    Engine::Input::InjectTouchEnd(0);
    Step();
}

// Names come in the manager's order, with the top popup last, and are copied, so they stay usable
// after the popups close.
std::vector<std::string> UISceneTest::OpenPopupNames() const
{
    std::vector<std::string> out;
    for (auto* p : Corvane::UI::UIManager::Instance()->ActivePopups())
        out.push_back(p->gameObject().name());
    return out;
}

} // namespace UITest
