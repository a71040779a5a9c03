#pragma once
// Base of popups: Ok, No and Close buttons, a result, a closed callback that runs once after the
// outro, and a scale intro and outro on unscaled time.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "presentation/ui/ButtonTableContainer.h"
#include "presentation/ui/UIBase.h"

namespace Engine::UI {
class Button;
}

namespace Corvane::UI {

class UIPopup : public UIBase, public ButtonTableContainer
{
public:
    using OnPopupClosedDelegate = Corvane::UI::OnPopupClosedDelegate;

    std::string TypeName() const override { return "UIPopup"; }

    Engine::Ease introEaseType = Engine::Ease::BackInOut;
    float introDuration = 0.3f;
    Engine::Ease outroEaseType = Engine::Ease::BackInOut;
    float outroDuration = 0.3f;
    Engine::Ref<Engine::UI::Button> okButton;
    Engine::Ref<Engine::UI::Button> noButton;
    Engine::Ref<Engine::UI::Button> closeButton;
    UIPopupResult result = UIPopupResult::None;
    OnPopupClosedDelegate popupClosedCallback;

    void OnAwake() override;
    void OnInit(const UIBaseParametersPtr& parameters) override;
    void OnOpening() override;
    void OnClosing() override;
    void OnClose() override;

    virtual bool UseBlocker() { return true; }
    virtual void PlayIntroAnimation();
    virtual void PlayOutroAnimation();
    virtual void OnPopupAwake() {}
    virtual void OnPopupInit(const UIPopupParametersPtr& parameters);
    virtual void OnPopupWillClose() {}
    virtual void OnPopupClosed() {}
    // Starts the configured task "ButtonPressed".
    void OnButtonPress(const std::string& name) override;

    // Sets the result and closes (a close already under way keeps going, with this result).
    void ClosePopup(UIPopupResult r);
    void OnOkButtonClicked() { ClosePopup(UIPopupResult::Ok); }
    void OnNoButtonClicked() { ClosePopup(UIPopupResult::No); }
    void OnCloseButtonClicked() { ClosePopup(UIPopupResult::Cancel); }

    void OnDestroy() override;

protected:
    Engine::Component& ButtonsOwner() override { return *this; }

private:
    void KillTween();
    Engine::TweenPtr tween_;
    glm::vec3 authoredScale_{1.0f};
    bool scaleRemembered_ = false;
};

} // namespace Corvane::UI
