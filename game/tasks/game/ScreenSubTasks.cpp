/*
 * Coroutine steps through which a scripted task drives the game's UI: showing popups and
 * dialogues, waiting for a popup or subscreen to appear, switching buttons, groups and input, and
 * acting on a deep link. A typical Update reads its named parameters, looks up the UIManager or a
 * screen, makes the call and yields. Managers and screens are looked up at run time and tested for
 * null. The showing steps learn of a close through a shared flag set by the popup's callback. The
 * waiting steps subscribe to an event with handlers that capture this, so they unsubscribe on a
 * match, a rerun, Cancel and destruction.
 */
#include "game/tasks/game/ScreenSubTasks.h"

#include "engine/core/Find.h"
#include "engine/log/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/scene/InputManager.h"
#include "game/contracts/GameServices.h"
#include "game/tasks/game/DialoguePopupParameters.h"
#include "presentation/localization/GameLocalizationManager.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIScreen.h"

namespace Game::Tasks::Popups {

using Corvane::UI::UIManager;
using Corvane::UI::UIPopupShowMode;
using Value = Engine::Reflect::Value;

// With waitClose set, the step keeps yielding until the closed callback has run. Without it the
// step ends after one yield, and completed keeps the value read right after the show call.
Engine::Routine ShowPopupSubTask::Update()
{
    completed = false;
    // The closed callback may outlive the run: it holds the run's own flag.
    auto closed = std::make_shared<bool>(false);
    const std::string popup = GetParameterValue<std::string>("popup");
    const bool waitClose = TryGetParameterValue<bool>("waitClose", false);
    auto parameters = std::make_shared<Corvane::UI::UIPopupParameters>();
    parameters->popupClosedCallback = [closed](Corvane::UI::UIPopup*, Corvane::UI::UIPopupResult) { *closed = true; };
    UIManager* ui = UIManager::Instance();
    // A null result from ShowPopup can mean queued or failed, and the queue length tells them
    // apart: 1 before and 2 after means the popup is waiting its turn, 1 and 1 means it was
    // refused.
    const std::size_t queuedBefore = ui ? ui->pendingPopups.size() : 0;
    Corvane::UI::UIPopup* shown = ui ? ui->ShowPopup(popup, parameters, UIPopupShowMode::KeepPrevious) : nullptr;
    // A popup that neither opened nor waits in the queue never closes: nothing to wait for.
    if (!shown && !(ui && ui->pendingPopups.size() > queuedBefore)) {
        Engine::Debug::LogError("Popup " + popup + " could not be shown");
        *closed = true;
    }
    // The flag can already be true here, after a failed show or a callback that ran inside
    // ShowPopup, so it is read before the first yield.
    completed = *closed;
    co_yield nullptr;
    if (waitClose) {
        // The assignment in the condition copies the flag on each resume, so completed is true
        // when the loop ends.
        while (!(completed = *closed)) {
            co_yield nullptr;
        }
    }
}

// Collects text ids and hands them to DialoguePopup. They come from the localization group named
// by dialogId or, when that is empty, from dialogTids split at '|'. If both are given, dialogId
// wins and dialogTids is not split.
Engine::Routine ShowDialogSubTask::Update()
{
    std::string dialogId = TryGetParameterValue<std::string>("dialogId", "");
    const std::string dialogType = GetParameterValue<std::string>("dialogType");
    const std::string dialogTids = TryGetParameterValue<std::string>("dialogTids", "");
    const std::string dialogDefId = TryGetParameterValue<std::string>("dialogDefId", "");
    const bool waitClose = TryGetParameterValue<bool>("waitClose", false);
    std::map<std::string, Value> replaceObj;
    const Value replace = TryGetParameterValue<Value>("replaceObj", Value());
    // A replaceObj that is absent or not a dictionary leaves the map empty. Keys are turned into
    // text, so two keys with the same text share one entry and the later value stays.
    if (const auto* dict = replace.AsDictionary()) {
        for (const auto& [key, value] : dict->entries) {
            replaceObj[key.ToString()] = value;
        }
    }
    // Starting at true when waitClose is off lets the loop at the end fall through at once, so the
    // step then finishes without yielding.
    auto closed = std::make_shared<bool>(!waitClose);

    std::vector<std::string> tids;
    std::string handedId;
    if (dialogId.empty()) {
        if (dialogTids.empty()) {
            Engine::Debug::LogError("Needs dialogId or dialogTids parameter not null");
        }
        tids = Corvane::Tasks::Library::SplitList(dialogTids, '|');
        std::string first = tids.front();
        // Searching again after each erase removes every "tid_", not just a leading one. With
        // dialogTids "tid_intro_1|tid_intro_2" the reported id becomes "intro_1", while both
        // entries in tids keep their prefix.
        for (auto at = first.find("tid_"); at != std::string::npos; at = first.find("tid_")) {
            first.erase(at, 4);
        }
        dialogId = first;
    } else {
        auto* localization = Localization::GameLocalizationManager::IsAvailable()
                                 ? Localization::GameLocalizationManager::Instance()
                                 : nullptr;
        if (localization) {
            tids = localization->getTextGroupIds(dialogId);
            // dialogDefId is a fallback group, tried only when the dialogId group has no texts.
            if (tids.empty()) {
                tids = localization->getTextGroupIds(dialogDefId);
            }
        }
    }
    if (tids.empty()) {
        // Nothing to say: no popup of bare ids.
        Engine::Debug::Log("No dialogue texts for " + (dialogId.empty() ? dialogTids : dialogId));
        completed = true;
        co_return;
    }
    // The id the popup reports: the group, or the first text id without its prefix.
    handedId = dialogId.empty() ? dialogTids : dialogId;
    auto parameters = std::make_shared<DialoguePopupParameters>(handedId, dialogType, tids, true, replaceObj);
    if (UIManager* ui = UIManager::Instance()) {
        const std::size_t queuedBefore = ui->pendingPopups.size();
        auto* shown = ui->ShowPopup(
            "DialoguePopup", parameters,
            [closed](Corvane::UI::UIPopup*, Corvane::UI::UIPopupResult) { *closed = true; },
            UIPopupShowMode::WaitForPreviousToClose);
        // In this show mode the dialogue may be queued behind an open popup, which gives null but
        // a longer queue. Only null without growth counts as closed, as the loop below would
        // otherwise wait for a callback that never comes.
        if (!shown && ui->pendingPopups.size() <= queuedBefore) {
            *closed = true;
        }
    } else {
        *closed = true;
    }
    while (!(completed = *closed)) {
        co_yield nullptr;
    }
}

// Can be called repeatedly: after the first call token_ is 0 and manager_ is empty, so a further
// call removes nothing.
void WaitPopupOpenSubTask::Unsubscribe()
{
    if (token_ != 0 && manager_) {
        manager_->OnShowPopup.Remove(token_);
    }
    token_ = 0;
    manager_.Reset();
}

Engine::Routine WaitPopupOpenSubTask::Update()
{
    // On a rerun the old handler has to go first. Overwriting token_ while it was still registered
    // would lose the only means of removing it.
    Unsubscribe();
    completed = false;
    popupName = GetParameterValue<std::string>("popup");
    if (UIManager* ui = UIManager::Instance()) {
        manager_ = Engine::Ref<UIManager>(ui);
        token_ = ui->OnShowPopup.Add([this](UIManager*, const Corvane::UI::Events::ShowPopupEventArgs& e) {
            // The name must match exactly, including case. The handler only sets the flag and
            // unsubscribes; the coroutine notices at its next resume.
            if (e.PopupName == popupName) {
                completed = true;
                Unsubscribe();
            }
        });
    }
    while (!completed) {
        co_yield nullptr;
    }
}

void WaitPopupOpenSubTask::Cancel()
{
    Unsubscribe();
}

WaitPopupOpenSubTask::~WaitPopupOpenSubTask()
{
    // The handler holds a bare this, so the subscription must not outlive the object.
    Unsubscribe();
}

Engine::Routine CloseAllPopupsSubTask::Update()
{
    if (UIManager* ui = UIManager::Instance()) {
        ui->CloseAllPopups();
    }
    co_yield nullptr;
}

// Builds two separate objects under the popup container, one with an image and a 2D collider, the
// other with a 3D collider. Without a container both are still created but stay unparented.
Engine::Routine CreateBlockerSubTask::Update()
{
    using Engine::UI::RectTransform;
    // Stays zero when there is no "Canvas" object or no CanvasScaler on it or above it.
    glm::vec2 size(0.0f);
    if (Engine::SceneObject* canvas = Engine::SceneObject::Find("Canvas")) {
        if (auto* scaler = canvas->GetComponentInParent<Engine::UI::CanvasScaler>()) {
            size = scaler->referenceResolution;
        }
    }
    UIManager* ui = UIManager::Instance();
    RectTransform* container = ui ? ui->PopupsContainer() : nullptr;

    Engine::SceneObject* blocker = RectTransform::CreateObject("BlockerTask");
    blocker->AddComponent<Engine::UI::BoxCollider2D>()->size = size;
    blocker->AddComponent<Engine::UI::Image>()->SetColor(BlockerBlack);
    if (container) {
        blocker->transform().SetParent(container, false);
        // The downcast relies on the object having been made by RectTransform::CreateObject, which
        // gives it a RectTransform as its transform.
        UIManager::SetRectTransformToFillParent(static_cast<RectTransform*>(&blocker->transform()));
    }
    Engine::SceneObject* blocker3d = RectTransform::CreateObject("BlockerTask3D");
    auto* collider = blocker3d->AddComponent<Engine::BoxCollider>();
    if (container) {
        blocker3d->transform().SetParent(container, false);
    }
    collider->SetSize(glm::vec3(size.x, size.x, 1.0f));
    // Only the 2D blocker is handed back to the task; the 3D one is not reachable through this
    // parameter.
    TrySetParameterValue("template", blocker);
    co_yield nullptr;
}

} // namespace Game::Tasks::Popups

namespace Game::Tasks {

using Corvane::UI::UIManager;
using Value = Engine::Reflect::Value;

namespace {
// Asks for the main screen by name. VisibleMainScreen instead takes whichever screen is visible
// and gives null if that is not a main screen.
IMainScreen* ActiveMainScreen()
{
    UIManager* ui = UIManager::Instance();
    return ui ? AsMainScreen(ui->GetActiveScreen("MainScreen")) : nullptr;
}
IMainScreen* VisibleMainScreen()
{
    UIManager* ui = UIManager::Instance();
    return ui ? AsMainScreen(ui->GetVisibleScreen()) : nullptr;
}
Corvane::UI::UIScreen* VisibleScreen()
{
    UIManager* ui = UIManager::Instance();
    return ui ? ui->GetVisibleScreen() : nullptr;
}
} // namespace

Engine::Routine CloseSubScreenSubTask::Update()
{
    if (IMainScreen* main = ActiveMainScreen()) {
        main->CloseSubScreens();
    }
    co_yield nullptr;
}

Engine::Routine SetHudButtonStateSubTask::Update()
{
    // An absent visible or interactable leaves that property alone, so a task can change one
    // without knowing the other.
    const auto visible = TryGetParameterValue<std::optional<bool>>("visible", std::nullopt);
    const auto interactable = TryGetParameterValue<std::optional<bool>>("interactable", std::nullopt);
    const auto buttons = TryGetParameterValue<std::optional<std::string>>("buttons", std::nullopt);
    if (Corvane::UI::UIScreen* screen = VisibleScreen()) {
        if (buttons) {
            for (const auto& id : Corvane::Tasks::Library::SplitList(*buttons)) {
                if (visible) {
                    screen->SetButtonVisible(id, *visible);
                }
                if (interactable) {
                    screen->SetButtonInteractable(id, *interactable);
                }
            }
        } else {
            // No buttons parameter at all means the whole screen. A value that is present, even an
            // empty one, takes the branch above.
            if (visible) {
                screen->SetAllButtonsVisible(*visible);
            }
            if (interactable) {
                screen->SetAllButtonsInteractable(*interactable);
            }
        }
    }
    co_yield nullptr;
}

Engine::Routine SetUIGroupStateSubTask::Update()
{
    const bool visible = GetParameterValue<bool>("visible");
    const std::string groups = GetParameterValue<std::string>("group");
    if (Corvane::UI::UIScreen* screen = VisibleScreen()) {
        for (const auto& name : Corvane::Tasks::Library::SplitList(groups)) {
            screen->SetGroupVisible(name, visible);
        }
    }
    co_yield nullptr;
}

Engine::Routine SetSlideViewEnabledSubTask::Update()
{
    const bool enable = GetParameterValue<bool>("enable");
    if (IMainScreen* main = ActiveMainScreen()) {
        main->SetSlideViewEnabled(enable);
    }
    co_yield nullptr;
}

Engine::Routine SetStateNotificationsCounterSubTask::Update()
{
    const bool pause = TryGetParameterValue<bool>("pause", false);
    IMainScreen* main = ActiveMainScreen();
    if (pause) {
        if (main) {
            main->PauseNotifications();
        }
    } else {
        // counter is read only when not pausing, so a pausing task can leave it out. Names other
        // than the two below are ignored.
        const std::string counter = GetParameterValue<std::string>("counter");
        for (const auto& piece : Corvane::Tasks::Library::SplitList(counter)) {
            if (!main) {
                break;
            }
            if (piece == "Inventory") {
                main->RefreshMapInventoryNotification();
            } else if (piece == "Chest") {
                main->RefreshMapChestNotification();
            }
        }
    }
    co_yield nullptr;
}

void WaitSubscreenSubTask::Unsubscribe()
{
    // mainScreen is a raw pointer to the same object that screen_ refers to, so screen_ is tested
    // before the pointer is used.
    if (token_ != 0 && screen_ && mainScreen) {
        mainScreen->OnShowSubScreen.Remove(token_);
    }
    token_ = 0;
    screen_.Reset();
    mainScreen = nullptr;
}

Engine::Routine WaitSubscreenSubTask::Update()
{
    Unsubscribe();
    completed_ = false;
    subscreenName_ = GetParameterValue<std::string>("subscreen");
    Corvane::UI::UIScreen* visible = VisibleScreen();
    // Both views of the screen are kept: the interface for its event, and the UIScreen for the
    // reference that guards it.
    mainScreen = AsMainScreen(visible);
    // No main screen to wait on: logged, and the step ends.
    if (!mainScreen) {
        Engine::Debug::LogError("WaitSubscreenSubTask: no main screen to wait for " + subscreenName_);
        co_return;
    }
    screen_ = Engine::Ref<Corvane::UI::UIScreen>(visible);
    token_ = mainScreen->OnShowSubScreen.Add([this](const std::string& name) {
        if (name == subscreenName_) {
            completed_ = true;
            Unsubscribe();
        }
    });
    while (!completed_) {
        co_yield nullptr;
    }
}

void WaitSubscreenSubTask::Cancel()
{
    Unsubscribe();
}

WaitSubscreenSubTask::~WaitSubscreenSubTask()
{
    Unsubscribe();
}

Engine::Routine ShowInternalRatePopupSubTask::Update()
{
    const std::string promptId = TryGetParameterValue<std::string>("promptId", "");
    // The hook is optional; when it is not set, the prompt is skipped and the step still
    // completes.
    if (GameServices::showInternalRatePopup) {
        GameServices::showInternalRatePopup(promptId);
    }
    co_yield nullptr;
}

Engine::Routine OpenDeepLinkSubTask::Update()
{
    if (const auto& notifications = GameServices::notifications) {
        if (!notifications->DeepLink().empty()) {
            IMainScreen* main = VisibleMainScreen();
            if (main && notifications->DeepLink() == "Capsules") {
                main->OpenChestsSubScreen();
            }
        }
        // The link is consumed whatever happened above. An unknown link, or one that arrives while
        // another screen is visible, is dropped and not kept for a later run.
        notifications->SetDeepLink("");
    }
    co_return;
}

namespace {
// Finds the first live component that implements the interface, whatever its concrete class. Null
// for a null object or when no component qualifies.
IPixelDragThreshold* ThresholdOf(Engine::SceneObject* o)
{
    if (!o) {
        return nullptr;
    }
    for (const auto& c : o->components()) {
        if (auto* t = dynamic_cast<IPixelDragThreshold*>(c.get()); t && c->IsAlive()) {
            return t;
        }
    }
    return nullptr;
}
} // namespace

Engine::Routine SetPixelDragThresholdSubTask::Update()
{
    const bool reset = TryGetParameterValue<bool>("reset", false);
    Engine::Object* given = TryGetParameterValue<Value>("eventSystem", Value()).AsEngineObject();
    if (reset) {
        Engine::SceneObject* eventSystem = Engine::SceneObject::Find("EventSystem");
        IPixelDragThreshold* threshold = ThresholdOf(eventSystem);
        if (threshold) {
            threshold->SetPrevPixelDragThreshold();
        }
        // Casts across from the interface to the engine object so that it can be stored as a
        // parameter. A null threshold stays null through the cast, and an empty Value is written.
        Engine::Object* component = dynamic_cast<Engine::Object*>(threshold);
        SetParameterValue("eventSystem", component ? Value::From(component) : Value());
    } else if (auto* threshold = dynamic_cast<IPixelDragThreshold*>(given)) {
        threshold->ResetPixelDragThreshold();
    }
    co_yield nullptr;
}

Engine::Routine SetInputEnabledSubTask::Update()
{
    const bool enable = GetParameterValue<bool>("enable");
    // Availability is asked first, so Instance() is not called when there is no input manager.
    if (Game::Inputs::InputManager::IsAvailable()) {
        if (auto* input = Game::Inputs::InputManager::Instance()) {
            input->SetInputEnabled(enable);
        }
    }
    co_yield nullptr;
}

} // namespace Game::Tasks
