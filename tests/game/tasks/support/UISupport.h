/*
 * Builds in code the interface that tests of screens and popups need, with no asset files.
 * RegisterPopup and RegisterScreen store builders under resource paths, and MakeInterface creates
 * the canvas, the event system and a wired UI manager. A test then lets subtasks open screens or
 * popups and looks at the parameters a popup received or at the calls the main screen noted.
 */
#pragma once
// A headless interface scene for the screen subtasks: canvas (1080 x 1920), event system, the UI manager
// with its containers, popup templates and a main screen stand-in.
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/contracts/GameServices.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIManagerFactory.h"
#include "presentation/ui/UIPopup.h"
#include "presentation/ui/UIScreen.h"

namespace Game::Tasks::Testing {

class PlainPopup : public Corvane::UI::UIPopup
{
public:
    Corvane::UI::UIPopupParametersPtr received;
    void OnPopupInit(const Corvane::UI::UIPopupParametersPtr& p) override
    {
        // Kept so that a test can check which parameters reached the popup.
        received = p;
        UIPopup::OnPopupInit(p);
    }
    // The back key counts as a cancel, so the closing result differs from a confirmed popup.
    void OnAndroidBackKey() override { ClosePopup(Corvane::UI::UIPopupResult::Cancel); }
};

// The main screen as the subtasks see it; records the calls.
class FakeMainScreen : public Corvane::UI::UIScreen, public IMainScreen
{
public:
    void CloseSubScreens() override { calls.push_back("CloseSubScreens"); }
    void SetSlideViewEnabled(bool e) override { calls.push_back(e ? "SlideOn" : "SlideOff"); }
    void PauseNotifications() override { calls.push_back("PauseNotifications"); }
    void RefreshMapInventoryNotification() override { calls.push_back("RefreshInventory"); }
    void RefreshMapChestNotification() override { calls.push_back("RefreshChest"); }
    void OpenChestsSubScreen() override
    {
        calls.push_back("OpenChests");
        // Raises the event a real opening would bring, so code waiting for the sub-screen can go
        // on. The call is noted first and thus stands before anything the listeners cause.
        OnShowSubScreen.Invoke("Chests");
    }
    // Keeps three characters of the number: 1.5 prints as "1.500000" and gives "Glitch 1.5".
    void ShowGlitchAndContinue(float d) override { calls.push_back("Glitch " + std::to_string(d).substr(0, 3)); }
    std::vector<std::string> calls;
};

// A screen that does not implement IMainScreen, for cases where something other than the main
// screen is shown.
class OtherScreen : public Corvane::UI::UIScreen
{};

// The new object belongs to the parent, so the returned button is only valid while the parent
// lives.
inline Engine::UI::Button* AddButton(Engine::SceneObject& parent, const std::string& name)
{
    Engine::SceneObject* o = Engine::UI::RectTransform::CreateObject(name, &parent);
    o->AddComponent<Engine::UI::Image>();
    return o->AddComponent<Engine::UI::Button>();
}

// Takes the name without its folder: "Info" is registered as "UI/Popups/Info".
inline void RegisterPopup(const std::string& name)
{
    Engine::Resources::RegisterTemplate("UI/Popups/" + name, [](Engine::SceneObject& root) {
        Engine::UI::RectTransform::Ensure(root);
        auto* popup = root.AddComponent<PlainPopup>();
        // With zero durations a test need not step through opening and closing animations.
        popup->introDuration = 0;
        popup->outroDuration = 0;
    });
}

template <typename TScreen> void RegisterScreen(const std::string& name)
{
    Engine::Resources::RegisterTemplate("UI/Screens/" + name, [](Engine::SceneObject& root) {
        Engine::UI::RectTransform::Ensure(root);
        root.AddComponent<TScreen>();
        AddButton(root, "Play");
        AddButton(root, "Shop");
    });
}

inline Corvane::UI::UIManager* MakeInterface()
{
    using Engine::UI::RectTransform;
    Engine::SceneObject* canvas = RectTransform::CreateObject("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    canvas->AddComponent<Engine::UI::CanvasScaler>()->referenceResolution = glm::vec2(1080.0f, 1920.0f);
    Engine::SceneObject::Create("EventSystem")->AddComponent<Engine::UI::EventSystem>();
    Engine::SceneObject::Create("UIManagerFactory")->AddComponent<Corvane::UI::UIManagerFactory>();
    Engine::SceneObject* managerObject = RectTransform::CreateObject("UIManager", canvas);
    // Inactive while it is being wired: on an active object the component could start up as soon
    // as it is added, with its containers still null. It is activated only after the last field is
    // set.
    managerObject->SetActive(false);
    auto* m = managerObject->AddComponent<Corvane::UI::UIManager>();
    Engine::SceneObject* main = RectTransform::CreateObject("Main", canvas);
    // The casts rely on RectTransform::CreateObject giving the object a RectTransform as its
    // transform; a plain SceneObject::Create would not do here.
    m->mainContainer = static_cast<RectTransform*>(&main->transform());
    m->screensContainer = static_cast<RectTransform*>(&RectTransform::CreateObject("Screens", canvas)->transform());
    m->popupsContainer = static_cast<RectTransform*>(&RectTransform::CreateObject("Popups", canvas)->transform());
    m->popupBlocker = RectTransform::CreateObject("PopupBlocker", main);
    // Created outside the canvas, unlike the other blocker, which sits under Main.
    m->popupBlocker3d = Engine::SceneObject::Create("PopupBlocker3d");
    managerObject->SetActive(true);
    return m;
}

} // namespace Game::Tasks::Testing
