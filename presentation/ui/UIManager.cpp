/*
 * Keeps the open screens, the open popups and a queue of waiting popups. Showing one asks the
 * factory for a copy, records it, parents it and runs its opening hooks inline. When UIBase
 * finishes a close it calls InternalCloseUI, which drops the record, destroys the object, and then
 * either restores the older screens or moves the popup queue on. Hooks can close or destroy
 * objects in the middle of a call, so the code iterates over copies of the lists and tests
 * references again after each hook.
 */
#include "presentation/ui/UIManager.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "presentation/ui/UIManagerFactory.h"

namespace Corvane::UI {

using Engine::UI::RectTransform;

namespace {

void ResetPlacement(Engine::Transform& t)
{
    t.SetPosition(glm::vec3(0.0f));
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
}

UIManagerFactory* Factory()
{
    return UIManagerFactory::Instance();
}

} // namespace

// Anchors at 0 and 1 with a zero size delta make the rect match its parent and follow its
// resizing. Null is accepted, so callers can pass the result of a failed dynamic_cast.
void UIManager::SetRectTransformToFillParent(RectTransform* rect)
{
    if (!rect)
        return;
    rect->SetLocalPosition(glm::vec3(0.0f));
    rect->SetLocalScale(glm::vec3(1.0f));
    rect->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    rect->SetAnchorMin(glm::vec2(0.0f));
    rect->SetAnchorMax(glm::vec2(1.0f));
    rect->SetPivot(glm::vec2(0.5f));
    rect->SetAnchoredPosition(glm::vec2(0.0f));
    rect->SetSizeDelta(glm::vec2(0.0f));
}

void UIManager::Initialize()
{
    ResetPlacement(transform());
    if (RectTransform* main = mainContainer.get()) {
        ResetPlacement(*main);
        for (RectTransform* container : {screensContainer.get(), popupsContainer.get()}) {
            if (!container)
                continue;
            container->SetParent(main, false);
            SetRectTransformToFillParent(container);
        }
    }

    glm::vec2 reference(0.0f);
    bool haveReference = false;
    if (Engine::SceneObject* canvas = Engine::SceneObject::Find("Canvas"))
        if (auto* scaler = canvas->GetComponentInParent<Engine::UI::CanvasScaler>()) {
            reference = scaler->referenceResolution;
            haveReference = true;
        }
    // Without a scaler the reference stays (0, 0), and that is the size both colliders receive
    // below.
    if (!haveReference && (popupBlocker || popupBlocker3d))
        Engine::Debug::LogWarning("UIManager: no canvas scaler on the object named Canvas; blockers get no size");

    if (Engine::SceneObject* blocker = popupBlocker.get()) {
        popupBlockerContainer = RectTransform::Ensure(*blocker);
        auto* collider = blocker->GetComponent<Engine::UI::BoxCollider2D>();
        if (!collider)
            collider = blocker->AddComponent<Engine::UI::BoxCollider2D>();
        collider->size = reference;
        popupBlockerCollider = collider;
        auto* image = blocker->GetComponent<Engine::UI::Image>();
        if (!image)
            image = blocker->AddComponent<Engine::UI::Image>();
        image->SetColor(BlockerBlack);
        popupBlockerImage = image;
        // The blocker must share a parent with the popups, because UpdatePopupBlocker places it
        // among them by sibling index.
        if (RectTransform* popups = popupsContainer.get())
            popupBlockerContainer->SetParent(popups, false);
        SetRectTransformToFillParent(popupBlockerContainer.get());
        blocker->SetActive(false);
    }
    if (Engine::SceneObject* blocker3d = popupBlocker3d.get()) {
        auto* collider = blocker3d->GetComponent<Engine::BoxCollider>();
        if (!collider)
            collider = blocker3d->AddComponent<Engine::BoxCollider>();
        collider->SetSize(glm::vec3(reference.x, reference.y, 0.0f));
    }
    // Comes last because the screen is parented into the container prepared above.
    if (!startingScreen.empty())
        ShowScreen(startingScreen, nullptr, UIScreenShowMode::ClosePrevious);
}

void UIManager::Update()
{
    if (!Engine::Input::GetKeyDown(Engine::KeyCode::Escape))
        return;
    // Empty references go first, so a destroyed popup can't swallow the key.
    PrunePopups();
    if (!activePopups.empty()) {
        if (UIPopup* top = activePopups.back().get())
            top->OnAndroidBackKey();
        // While a popup is open the screens below never see the back key.
        return;
    }
    // Newest first; only the first screen still alive gets the key.
    for (auto it = activeScreens.rbegin(); it != activeScreens.rend(); ++it)
        if (UIScreen* screen = it->screen.get()) {
            screen->OnAndroidBackKey();
            return;
        }
}

UIScreen* UIManager::ShowScreen(const std::string& name, UIScreenShowMode showMode)
{
    return ShowScreen(name, nullptr, showMode);
}

UIScreen* UIManager::ShowScreen(const std::string& name, const UIBaseParametersPtr& parameters,
                                UIScreenShowMode showMode)
{
    // Collects what this call changes on older screens. It is stored with the new screen, and
    // InternalCloseUI uses it to put them back.
    std::vector<UIScreenState> states;
    std::vector<Engine::Ref<UIScreen>> previous;
    // A copy is needed because Close can finish inline and erase entries from activeScreens
    // through InternalCloseUI.
    for (auto it = activeScreens.rbegin(); it != activeScreens.rend(); ++it)
        previous.push_back(it->screen);
    for (auto& ref : previous) {
        UIScreen* screen = ref.get();
        if (!screen)
            continue;
        switch (showMode) {
        case UIScreenShowMode::ClosePrevious:
            screen->Close();
            break;
        case UIScreenShowMode::HidePrevious:
            if (screen->gameObject().activeSelf()) {
                // Recorded before Hide, so the saved state says visible. A screen that was already
                // hidden is not recorded and stays hidden later.
                states.emplace_back(screen, screen->Visible(), screen->Interactable());
                screen->Hide();
            }
            break;
        case UIScreenShowMode::DisablePrevious:
            // Only screens that were interactable are recorded, so closing the new screen doesn't
            // enable one that was disabled before.
            if (screen->Interactable()) {
                states.emplace_back(screen, screen->Visible(), screen->Interactable());
                screen->SetInteractable(false);
            }
            break;
        case UIScreenShowMode::KeepPrevious:
            break;
        }
    }

    UIScreen* screen = nullptr;
    if (UIManagerFactory* factory = Factory())
        screen = factory->GetScreenInstance(name);
    Engine::Ref<UIScreen> made(screen);
    if (screen) {
        // Recorded before the hooks run, so a screen that closes itself during OnInit is found by
        // InternalCloseUI.
        activeScreens.push_back(ActiveScreen{name, made, std::move(states)});
        if (RectTransform* container = screensContainer.get())
            screen->transform().SetParent(container, false);
        SetRectTransformToFillParent(dynamic_cast<RectTransform*>(&screen->transform()));
        // The same steps as UIBase::Init, but with a check between the hooks, since OnInit may
        // destroy the screen.
        screen->state = UIState::Opening;
        screen->SetInteractable(false);
        screen->OnInit(parameters);
        if (made)
            screen->OnOpening();
    }
    // Listeners get the requested name, even when no screen was made.
    OnShowScreen.Invoke(this, Events::ShowScreenEventArgs{name});
    return made.get();
}

UIPopup* UIManager::ShowPopup(const std::string& name, OnPopupClosedDelegate popupClosedCallback,
                              UIPopupShowMode showMode)
{
    return ShowPopup(name, UIPopupParametersPtr(), std::move(popupClosedCallback), showMode);
}

UIPopup* UIManager::ShowPopup(const std::string& name, UIPopupParametersPtr parameters,
                              OnPopupClosedDelegate popupClosedCallback, UIPopupShowMode showMode)
{
    // The callback travels inside the parameters, so an object is created when the caller gave
    // none. UIPopup::OnInit takes the callback out again; a caller's own object has its previous
    // callback replaced.
    if (!parameters)
        parameters = std::make_shared<UIPopupParameters>();
    parameters->popupClosedCallback = std::move(popupClosedCallback);
    return ShowPopup(name, parameters, showMode);
}

// Shows the popup at once with KeepPrevious or when no popup is open. Otherwise the request is
// queued, and ClosePrevious also starts closing the open ones.
UIPopup* UIManager::ShowPopup(const std::string& name, const UIPopupParametersPtr& parameters, UIPopupShowMode showMode)
{
    PrunePopups();
    if (showMode != UIPopupShowMode::KeepPrevious && !activePopups.empty()) {
        if (showMode == UIPopupShowMode::ClosePrevious) {
            // Close can finish inline and erase from activePopups, so the loop runs over a copy.
            auto open = activePopups;
            for (auto& p : open)
                if (p)
                    p->Close();
        }
        pendingPopups.emplace_back(name, parameters);
        // Popups without an outro have already closed; nothing else would show this one.
        CheckPendingPopups();
        // The caller gets none even when the queue has just shown the popup.
        return nullptr;
    }

    UIPopup* popup = nullptr;
    if (UIManagerFactory* factory = Factory())
        popup = factory->GetPopupInstance(name);
    if (!popup)
        return nullptr;
    Engine::Ref<UIPopup> made(popup);
    // Must precede UpdatePopupBlocker, which works out the blocker's place from the size of this
    // list.
    activePopups.push_back(made);
    if (RectTransform* container = popupsContainer.get())
        popup->transform().SetParent(container, false);
    SetRectTransformToFillParent(dynamic_cast<RectTransform*>(&popup->transform()));
    UpdatePopupBlocker(popup->UseBlocker());
    popup->gameObject().SetActive(false);
    popup->gameObject().SetActive(true);
    if (!made)
        return nullptr;
    popup->state = UIState::Opening;
    popup->SetInteractable(false);
    popup->OnInit(parameters);
    if (made)
        popup->OnOpening();
    if (!made)
        return nullptr;
    // Listeners get the object's own name, which the factory leaves as the engine made it, not the
    // requested name.
    OnShowPopup.Invoke(this, Events::ShowPopupEventArgs{popup->gameObject().name()});
    return made.get();
}

// A reference turns empty when its popup is destroyed without passing through InternalCloseUI;
// such entries would otherwise count as open and hold up the queue.
void UIManager::PrunePopups()
{
    activePopups.erase(
        std::remove_if(activePopups.begin(), activePopups.end(), [](const Engine::Ref<UIPopup>& p) { return !p; }),
        activePopups.end());
}

std::vector<UIPopup*> UIManager::ActivePopups() const
{
    std::vector<UIPopup*> out;
    for (auto& p : activePopups)
        if (p)
            out.push_back(p.get());
    return out;
}

void UIManager::CloseAllPopups()
{
    // Closing erases from activePopups, hence the copy. A queued popup that opens once the last
    // one is gone is not in the copy and stays open.
    auto open = activePopups;
    for (auto& p : open) {
        if (!p)
            continue;
        Engine::Debug::Log(Engine::Format("Closing popup {0}", p->gameObject().name()));
        p->Close();
    }
}

bool UIManager::AnyPopupActive() const
{
    for (auto& p : activePopups)
        if (p)
            return true;
    return false;
}

// Searches from the oldest screen, so with several active ones the earliest opened is returned.
UIScreen* UIManager::GetVisibleScreen() const
{
    for (const ActiveScreen& a : activeScreens)
        if (a.screen && a.screen->gameObject().activeSelf())
            return a.screen.get();
    return nullptr;
}

// Compares the object's name, while the typed overload compares the recorded name. The two agree
// because the factory renames each screen copy to the requested name.
UIScreen* UIManager::GetActiveScreen(const std::string& name) const
{
    for (const ActiveScreen& a : activeScreens)
        if (a.screen && a.screen->gameObject().name() == name)
            return a.screen.get();
    return nullptr;
}

void UIManager::WrongScreenType(const std::string& name)
{
    Engine::Debug::LogWarning("Screen " + name + " is not of the asked type");
}

// Calls are counted: after two shows the first hide leaves the count at 1 and the blocker up, and
// the second brings it to 0 and turns it off. Each show also restores the dark look.
void UIManager::ShowWaitBlocker()
{
    SetWaitBlockerVisibility(true);
    ++waitCount;
    if (Engine::SceneObject* blocker = waitBlocker.get())
        blocker->SetActive(true);
}

void UIManager::HideWaitBlocker()
{
    // The count stops at zero, so a surplus hide doesn't cancel out a later show.
    if (waitCount > 0)
        --waitCount;
    if (waitCount == 0)
        if (Engine::SceneObject* blocker = waitBlocker.get())
            blocker->SetActive(false);
}

// Changes only the look. Whether the blocker object is active stays with the count in
// ShowWaitBlocker and HideWaitBlocker.
void UIManager::SetWaitBlockerVisibility(bool visible)
{
    Engine::SceneObject* blocker = waitBlocker.get();
    if (!blocker)
        return;
    Engine::Transform& t = blocker->transform();
    if (t.childCount() > 0)
        if (auto* image = t.GetChild(0)->gameObject().GetComponent<Engine::UI::Image>())
            image->SetColor(visible ? BlockerBlack : BlockerTransparent);
    if (t.childCount() > 1)
        t.GetChild(1)->gameObject().SetActive(visible);
}

void UIManager::UpdatePopupBlocker(bool useBlocker)
{
    Engine::SceneObject* blocker = popupBlocker.get();
    if (!blocker)
        return;
    PrunePopups();
    if (activePopups.empty()) {
        blocker->SetActive(false);
        return;
    }
    // Puts the blocker directly below the top popup: with three popups, index 2 leaves two of them
    // before it and the newest after it.
    if (RectTransform* rt = popupBlockerContainer.get())
        rt->SetSiblingIndex(static_cast<int>(activePopups.size()) - 1);
    // A popup that wants no blocker only makes it transparent; the object still becomes active
    // below.
    if (Engine::UI::Image* image = popupBlockerImage.get())
        image->SetColor(useBlocker ? BlockerBlack : BlockerTransparent);
    blocker->SetActive(true);
}

void UIManager::InternalCloseUI(UIBase* ui)
{
    if (!ui)
        return;
    if (auto* popup = dynamic_cast<UIPopup*>(ui)) {
        // The entry goes before the blocker update and the queue check, as both read this list to
        // decide what is open.
        activePopups.erase(std::remove_if(activePopups.begin(), activePopups.end(),
                                          [popup](const Engine::Ref<UIPopup>& p) { return !p || p.get() == popup; }),
                           activePopups.end());
        if (UIManagerFactory* factory = Factory())
            factory->DestroyPopupInstance(popup);
        else
            Engine::Object::Destroy(&popup->gameObject());
        // The blocker's look follows the popup that is now on top.
        bool useBlocker = true;
        // With no popup left the flag has no effect, because UpdatePopupBlocker then turns the
        // blocker off.
        if (!activePopups.empty() && activePopups.back())
            useBlocker = activePopups.back()->UseBlocker();
        UpdatePopupBlocker(useBlocker);
        // Runs last, when the closed popup no longer counts as open, so the next queued one can
        // appear.
        CheckPendingPopups();
        return;
    }
    auto* screen = dynamic_cast<UIScreen*>(ui);
    if (!screen)
        return;
    auto it = std::find_if(activeScreens.begin(), activeScreens.end(),
                           [screen](const ActiveScreen& a) { return a.screen.get() == screen; });
    // A screen that is no longer recorded was already handled, so a second call does nothing.
    if (it == activeScreens.end())
        return;
    // Moved out first, because erasing the entry destroys the states it holds.
    std::vector<UIScreenState> states = std::move(it->oldScreenStates);
    activeScreens.erase(it);
    if (UIManagerFactory* factory = Factory())
        factory->DestroyScreenInstance(screen);
    else
        Engine::Object::Destroy(&screen->gameObject());
    for (UIScreenState& s : states) {
        UIScreen* old = s.screen.get();
        // Destruction can still be pending, so a non-null reference alone doesn't prove that the
        // screen is staying.
        if (!old || old->IsDestroyPending())
            continue;
        // If B hid A, A was saved as visible; when B closes, A is hidden, the two differ, and Show
        // runs.
        if (old->Visible() != s.visible) {
            if (s.visible)
                old->Show();
            else
                old->Hide();
        }
        if (old->Interactable() != s.enabled)
            old->SetInteractable(s.enabled);
    }
}

void UIManager::CheckPendingPopups()
{
    // One popup per close; entries whose popup cannot be made are dropped so the rest still show.
    while (!pendingPopups.empty()) {
        PrunePopups();
        // The rest of the queue waits; InternalCloseUI comes back here when an open popup closes.
        if (!activePopups.empty())
            return;
        // Taken off the queue before showing, since the popup's hooks may close it and re-enter
        // this method, which would otherwise show the same entry again.
        PendingPopup next = std::move(pendingPopups.front());
        pendingPopups.erase(pendingPopups.begin());
        // KeepPrevious skips the queueing branch of ShowPopup, so the entry can't be put back in
        // the queue.
        if (ShowPopup(next.Name, next.Parameters, UIPopupShowMode::KeepPrevious))
            return;
    }
}

} // namespace Corvane::UI
