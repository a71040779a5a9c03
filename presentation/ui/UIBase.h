#pragma once
// Common base of screens and popups: a four-state life (closed, opening, open, closing),
// interactivity through a canvas group on its object, and a hook for every moment.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "presentation/ui/UITypes.h"

namespace Engine::UI {
class CanvasGroup;
}

namespace Corvane::UI {

class UIPanel;

class UIBase : public Engine::Behaviour
{
public:
    // Set by the manager when it opens the screen or popup.
    UIState state = UIState::Closed;

    Engine::UI::CanvasGroup* canvasGroup() const { return canvasGroup_.get(); }
    const std::vector<Engine::Ref<UIPanel>>& panels() const { return panels_; }

    bool Interactable() const;
    void SetInteractable(bool interactable);
    bool Enabled() const { return Interactable(); }
    void Disable() { SetInteractable(false); }
    void Enable() { SetInteractable(true); }
    UIState State() const { return state; }
    bool Visible() const;
    void Show();
    void Hide();

    // The opening sequence: state Opening, not interactable, OnInit, OnOpening.
    void Init(const UIBaseParametersPtr& parameters);
    // Starts closing unless already closing.
    void Close();
    // Starts closing without that guard.
    void StartClose();
    // Finishes closing: state Closed, OnClose, then the manager removes and destroys the object
    // (without a manager the object is destroyed here).
    void OnClosingComplete();

    virtual void OnAwake() {}
    virtual void OnInit(const UIBaseParametersPtr& parameters);
    virtual void OnOpening();
    virtual void OnOpeningComplete();
    virtual void OnClosing();
    virtual void OnClose() {}
    virtual void OnAndroidBackKey() {}

    void Awake() override;

private:
    Engine::Ref<Engine::UI::CanvasGroup> canvasGroup_;
    std::vector<Engine::Ref<UIPanel>> panels_;
};

} // namespace Corvane::UI
