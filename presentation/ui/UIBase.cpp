/*
 * Drives the shared life of a screen or popup as a state machine: Init sets Opening,
 * OnOpeningComplete sets Open, StartClose sets Closing and OnClosingComplete sets Closed. The
 * default hooks finish at once, so a class that animates overrides OnOpening or OnClosing and
 * calls the matching completion when done. Input goes off at the start of either transition and
 * returns when the opening completes.
 */
#include "presentation/ui/UIBase.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIPanel.h"

namespace Corvane::UI {

void UIBase::Awake()
{
    Engine::UI::RectTransform::Ensure(gameObject());
    canvasGroup_ = gameObject().GetComponent<Engine::UI::CanvasGroup>();
    if (!canvasGroup_)
        canvasGroup_ = gameObject().AddComponent<Engine::UI::CanvasGroup>();
    panels_.clear();
    for (Engine::Transform* child : transform().children())
        if (auto* panel = child->gameObject().GetComponent<UIPanel>())
            panels_.emplace_back(panel);
    // Runs after the list is complete, so a panel's Init already sees its siblings in panels().
    for (auto& panel : panels_)
        if (panel)
            panel->Init();
    OnAwake();
}

bool UIBase::Interactable() const
{
    auto* g = canvasGroup_.get();
    return g ? g->interactable : false;
}

void UIBase::SetInteractable(bool interactable)
{
    if (auto* g = canvasGroup_.get())
        g->interactable = interactable;
}

bool UIBase::Visible() const
{
    return gameObject().activeSelf();
}

void UIBase::Show()
{
    gameObject().SetActive(true);
}

void UIBase::Hide()
{
    gameObject().SetActive(false);
}

void UIBase::Init(const UIBaseParametersPtr& parameters)
{
    state = UIState::Opening;
    SetInteractable(false);
    OnInit(parameters);
    OnOpening();
}

void UIBase::OnInit(const UIBaseParametersPtr&) {}

void UIBase::OnOpening()
{
    OnOpeningComplete();
}

void UIBase::OnOpeningComplete()
{
    // An intro that ends after Close has begun lands here in state Closing and must not reopen the
    // object.
    if (state != UIState::Opening)
        return;
    state = UIState::Open;
    SetInteractable(true);
}

void UIBase::Close()
{
    if (state == UIState::Closing)
        return;
    StartClose();
}

void UIBase::StartClose()
{
    state = UIState::Closing;
    SetInteractable(false);
    OnClosing();
}

void UIBase::OnClosing()
{
    OnClosingComplete();
}

void UIBase::OnClosingComplete()
{
    // A repeated completion finds state Closed and stops, so one close runs OnClose once.
    if (state != UIState::Closing)
        return;
    state = UIState::Closed;
    // OnClose may destroy this object; the reference then turns empty and no member is touched
    // afterwards.
    Engine::Ref<UIBase> self(this);
    OnClose();
    if (!self)
        return;
    if (UIManager::IsAvailable()) {
        if (UIManager* manager = UIManager::Instance()) {
            manager->InternalCloseUI(this);
            return;
        }
    }
    // Without a manager nobody else would ever remove it.
    Engine::Object::Destroy(&gameObject());
}

} // namespace Corvane::UI
