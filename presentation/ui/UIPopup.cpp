/*
 * Adds scale animations, buttons, a result and a closed callback to the life kept by UIBase.
 * OnOpening and OnClosing start a tween whose end calls the matching completion; a duration of
 * zero or less completes at once, inside the same call. Both animations share tween_, so starting
 * one stops the other.
 */
#include "presentation/ui/UIPopup.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Button.h"
#include "presentation/ui/UITaskLauncher.h"

namespace Corvane::UI {

void UIPopup::OnAwake()
{
    // The listeners hold this reference rather than a bare pointer, so a click after the popup is
    // gone does nothing.
    Engine::Ref<UIPopup> self(this);
    if (auto* b = okButton.get())
        b->onClick.Add([self] {
            if (self)
                self->OnOkButtonClicked();
        });
    if (auto* b = noButton.get())
        b->onClick.Add([self] {
            if (self)
                self->OnNoButtonClicked();
        });
    if (auto* b = closeButton.get())
        b->onClick.Add([self] {
            if (self)
                self->OnCloseButtonClicked();
        });
    OnPopupAwake();
}

void UIPopup::OnInit(const UIBaseParametersPtr& parameters)
{
    UIPopupParametersPtr popupParameters;
    if (parameters) {
        popupParameters = std::dynamic_pointer_cast<UIPopupParameters>(parameters);
        // Parameters of another type are logged, then opening goes on as if none were given.
        if (!popupParameters)
            Engine::Debug::LogError("Received parameters must extend UIPopupParameters", ToString());
    }
    if (popupParameters)
        popupClosedCallback = popupParameters->popupClosedCallback;
    OnPopupInit(popupParameters);
    UpdateButtonsList();
}

void UIPopup::OnPopupInit(const UIPopupParametersPtr&) {}

void UIPopup::KillTween()
{
    if (tween_) {
        // Moved out first, so tween_ is already empty while Kill runs.
        Engine::TweenPtr t = std::move(tween_);
        t->Kill(false);
    }
}

void UIPopup::OnOpening()
{
    PlayIntroAnimation();
}

void UIPopup::OnClosing()
{
    PlayOutroAnimation();
}

void UIPopup::PlayIntroAnimation()
{
    KillTween();
    if (introDuration <= 0) {
        OnOpeningComplete();
        return;
    }
    // Read only once: a replayed intro would otherwise take a shrunken scale for the authored one.
    if (!scaleRemembered_) {
        authoredScale_ = transform().localScale();
        scaleRemembered_ = true;
    }
    transform().SetLocalScale(glm::vec3(0.001f));
    Engine::Ref<UIPopup> self(this);
    tween_ = Engine::Tweener::Scale(&transform(), authoredScale_, introDuration);
    // Ignoring the time scale lets the popup animate while the game is paused.
    tween_->SetEase(introEaseType).SetIgnoreTimeScale(true).OnComplete([self] {
        if (self)
            self->OnOpeningComplete();
    });
}

void UIPopup::PlayOutroAnimation()
{
    KillTween();
    if (outroDuration <= 0) {
        OnClosingComplete();
        return;
    }
    Engine::Ref<UIPopup> self(this);
    tween_ = Engine::Tweener::Scale(&transform(), glm::vec3(0.001f), outroDuration);
    tween_->SetEase(outroEaseType).SetIgnoreTimeScale(true).OnComplete([self] {
        if (self)
            self->OnClosingComplete();
    });
}

void UIPopup::OnClose()
{
    Engine::Ref<UIPopup> self(this);
    OnPopupWillClose();
    if (!self)
        return;
    if (popupClosedCallback) {
        // Moved out and cleared before the call, so the callback runs at most once even if it
        // closes the popup again.
        OnPopupClosedDelegate callback = std::move(popupClosedCallback);
        popupClosedCallback = nullptr;
        callback(this, result);
        if (!self)
            return;
    }
    OnPopupClosed();
}

void UIPopup::ClosePopup(UIPopupResult r)
{
    // Set before Close, because without an outro the callback receives the result inside that
    // call.
    result = r;
    Close();
}

void UIPopup::OnButtonPress(const std::string&)
{
    UITaskLauncher::Execute("ButtonPressed");
}

void UIPopup::OnDestroy()
{
    KillTween();
}

} // namespace Corvane::UI
