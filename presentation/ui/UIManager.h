#pragma once
// The single entry for everything on the interface canvas: screens and popups by name with their
// show modes, the popup queue, the dimming blocker behind the top popup, the counted wait blocker,
// the device back key, and the events task triggers listen to.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "foundation/core/SceneBehaviourSingleton.h"
#include "presentation/ui/UIEvents.h"
#include "presentation/ui/UIPopup.h"
#include "presentation/ui/UIScreen.h"
#include "presentation/ui/UITypes.h"

namespace Engine::UI {
class BoxCollider2D;
class Image;
class RectTransform;
} // namespace Engine::UI

namespace Corvane::UI {

struct UIScreenState
{
    UIScreenState(UIScreen* s, bool v, bool e) : screen(s), visible(v), enabled(e) {}
    Engine::Ref<UIScreen> screen;
    bool visible;
    bool enabled;
};

struct ActiveScreen
{
    std::string name;
    Engine::Ref<UIScreen> screen;
    std::vector<UIScreenState> oldScreenStates;
};

class PendingPopup
{
public:
    PendingPopup(std::string name, UIPopupParametersPtr parameters)
        : Name(std::move(name)), Parameters(std::move(parameters))
    {}
    std::string Name;
    UIPopupParametersPtr Parameters;
};

class UIManager : public Utils::SceneBehaviourSingleton<UIManager>
{
public:
    std::string TypeName() const override { return "UIManager"; }

    Engine::Event<UIManager*, const Events::ShowScreenEventArgs&> OnShowScreen;
    Engine::Event<UIManager*, const Events::ShowPopupEventArgs&> OnShowPopup;

    // Scene settings.
    Engine::Ref<Engine::UI::RectTransform> mainContainer;
    std::string startingScreen;
    Engine::Ref<Engine::UI::RectTransform> screensContainer;
    Engine::Ref<Engine::UI::RectTransform> popupsContainer;
    int waitCount = 0;
    // First child: the tint image; second child: the indicator shown in the dark look.
    Engine::Ref<Engine::SceneObject> waitBlocker;
    Engine::Color BlockerBlack{0.0f, 0.0f, 0.0f, 0.8f};
    Engine::Color BlockerTransparent{0.0f, 0.0f, 0.0f, 0.0f};
    Engine::Ref<Engine::SceneObject> popupBlocker;
    Engine::Ref<Engine::SceneObject> popupBlocker3d;
    Engine::Ref<Engine::UI::Image> popupBlockerImage;
    Engine::Ref<Engine::UI::RectTransform> popupBlockerContainer;
    Engine::Ref<Engine::UI::BoxCollider2D> popupBlockerCollider;

    std::vector<PendingPopup> pendingPopups;
    std::vector<Engine::Ref<UIPopup>> activePopups;
    std::vector<ActiveScreen> activeScreens;

    void Initialize() override;
    void Update() override;

    UIScreen* ShowScreen(const std::string& name, UIScreenShowMode showMode = UIScreenShowMode::ClosePrevious);
    UIScreen* ShowScreen(const std::string& name, const UIBaseParametersPtr& parameters, UIScreenShowMode showMode);
    UIPopup* ShowPopup(const std::string& name, OnPopupClosedDelegate popupClosedCallback, UIPopupShowMode showMode);
    UIPopup* ShowPopup(const std::string& name, UIPopupParametersPtr parameters,
                       OnPopupClosedDelegate popupClosedCallback, UIPopupShowMode showMode);
    // None when the popup was queued or could not be made.
    UIPopup* ShowPopup(const std::string& name, const UIPopupParametersPtr& parameters, UIPopupShowMode showMode);

    void CloseAllPopups();
    bool AnyPopupActive() const;
    UIScreen* GetVisibleScreen() const;
    UIScreen* GetActiveScreen(const std::string& name) const;
    // The screen recorded under that name as a T; none when there is none or it is not a T.
    template <typename T> T* GetActiveScreen(const std::string& name) const
    {
        for (const ActiveScreen& a : activeScreens)
            if (a.name == name && a.screen) {
                T* typed = dynamic_cast<T*>(a.screen.get());
                if (!typed)
                    WrongScreenType(name);
                return typed;
            }
        return nullptr;
    }
    // The open popups, in opening order (the last is the top one).
    std::vector<UIPopup*> ActivePopups() const;

    void ShowWaitBlocker();
    void HideWaitBlocker();
    void SetWaitBlockerVisibility(bool visible);

    Engine::UI::RectTransform* PopupsContainer() const { return popupsContainer.get(); }
    static void SetRectTransformToFillParent(Engine::UI::RectTransform* rect);

    void InternalCloseUI(UIBase* ui);
    void UpdatePopupBlocker(bool useBlocker);
    void CheckPendingPopups();

private:
    static void WrongScreenType(const std::string& name);
    void PrunePopups();
};

} // namespace Corvane::UI
