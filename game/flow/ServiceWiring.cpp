/*
 * Connects the lower layers to the game's own popups, tasks, trigger checks, state checks,
 * gameplay and settings. The small classes and lambdas each fill an interface or slot of another
 * layer and pass the call on, looking up the UI manager, GameLogic or the localization when they
 * are called. Calls that arrive before those managers exist therefore fall back to null, a default
 * or no action. Install fills the slots in one pass, and its order matters for the gameplay host,
 * which is set twice.
 */
#include "game/flow/ServiceWiring.h"

#include "engine/log/Debug.h"
#include "foundation/core/EnvironmentUtils.h"
#include "foundation/scene/ConfiguredTasks.h"
#include "game/constructor/ui/NoMoreGemsPopup.h"
#include "game/contracts/FlowServices.h"
#include "game/contracts/FlowTasks.h"
#include "game/flow/CheckStateManager.h"
#include "game/flow/ConstructorWiring.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/GameStateGamePlay.h"
#include "game/screens/popups/ConfirmationPopup.h"
#include "game/screens/popups/MessagePopup.h"
#include "game/views/GameCameraController.h"
#include "game/views/PortraitThumbnails.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/facades/GameplayFacade.h"
#include "player/facades/TriggersFacade.h"
#include "player/settings/GameSettings.h"
#include "presentation/localization/LocalizationManager.h"
#include "presentation/ui/UIManager.h"
#include "server/commands/ClientServices.h"
#include "tasks/engine/runtime/TaskConfiguredManager.h"
#include "tasks/engine/subtasks/CheckStateAbstractSubTask.h"
#include "tasks/engine/triggers/TaskTriggersService.h"

namespace Game::Logic {

using Game::Api::Commands::PopupClosedCallback;
using Game::Api::Commands::PopupResult;

namespace {
// The two enums belong to different layers and are matched by name, so their numeric values may
// differ. A result without a counterpart becomes None.
PopupResult ToPopupResult(Corvane::UI::UIPopupResult r)
{
    switch (r) {
    case Corvane::UI::UIPopupResult::Ok:
        return PopupResult::Ok;
    case Corvane::UI::UIPopupResult::No:
        return PopupResult::No;
    case Corvane::UI::UIPopupResult::Cancel:
        return PopupResult::Cancel;
    default:
        return PopupResult::None;
    }
}

// Adapts a callback of the command layer to the signature the popups expect, dropping the popup
// pointer. Closing with No, for example, calls onClosed with PopupResult::No. An empty callback
// still gives a valid delegate that does nothing.
Corvane::UI::OnPopupClosedDelegate Forward(PopupClosedCallback onClosed)
{
    // Captured by value, because the popup closes long after Forward has returned.
    return [onClosed](Corvane::UI::UIPopup*, Corvane::UI::UIPopupResult r) {
        if (onClosed)
            onClosed(ToPopupResult(r));
    };
}

// Player changes re-check the task triggers (the service itself skips while paused).
class TriggersService : public Game::Facades::ITriggersService
{
public:
    void CheckTriggers() override { Corvane::TaskTriggers::TaskTriggersService::Instance().CheckTriggers(); }
};

// The state checks: skipped unless the cheat tool lets them run; failures in the message popup.
class CheckStateServices : public Corvane::Tasks::ICheckStateServices
{
public:
    // Goes through FlowServices so that an installed service can decide. The default there answers
    // from the debug setting.
    bool SkipCheckStates() const override { return FlowServices::Get().SkipCheckStates(); }
    void ShowMessage(const std::string& titleId, const std::string& messageId,
                     const std::vector<std::pair<std::string, std::string>>& replace) override
    {
        Corvane::Localization::LocalizationManager::ReplaceValues values;
        // With a repeated key the last pair wins: a=1 followed by a=2 leaves a=2.
        for (const auto& [key, value] : replace)
            values[key] = value;
        Game::UI::MessagePopup::Show(titleId, messageId, values, nullptr);
    }
};

// The running construction game, through the GamePlay state.
class GameplayHost : public Game::Facades::IGameplayHost
{
public:
    Logic::GameStateGamePlay* GameStateGamePlay() override { return GameLogic::GetGameStateGamePlay(); }
    Gameplay::Constructor::BaseVoxelConstructor* Constructor(Logic::GameStateGamePlay& state) override
    {
        auto* constructor = state.Constructor();
        return constructor ? constructor->AsBaseVoxelConstructor() : nullptr;
    }
    Gameplay::GameplayData* GameStateData(Gameplay::Constructor::BaseVoxelConstructor& c) override
    {
        auto* state = GameLogic::GetGameStateGamePlay();
        auto* constructor = state ? state->Constructor() : nullptr;
        // Returns data only if c is the constructor running now. One left over from an earlier
        // game gives null instead of the current game's data. Comparing base pointers also avoids
        // naming the concrete constructor class here.
        return constructor && constructor->AsBaseVoxelConstructor() == &c ? constructor->GameStateData() : nullptr;
    }
    Gameplay::Menu::VoxelColorsMenu* Menu(Logic::GameStateGamePlay& state) override
    {
        auto* menu = state.Menu();
        return menu ? menu->AsVoxelColorsMenu() : nullptr;
    }
    // The gameplay screens and popups belong to the constructor module, which installs its own host.
    Game::UI::GameplayScreen* ActiveGameplayScreen() override { return nullptr; }
    void ShowWinPopup(std::string_view popupName, std::shared_ptr<Game::UI::WinPopupParameters>) override
    {
        // The name is copied because a string_view cannot be joined to a literal with +.
        Engine::Debug::LogWarning(std::string(popupName) + " is not available");
    }
    Game::UI::LosePopup* ShowLosePopup(std::shared_ptr<Game::UI::LosePopupParameters>) override
    {
        Engine::Debug::LogWarning("LosePopup is not available");
        // Callers have to cope with null, as they do with the constructor module's host when there
        // is no UI manager.
        return nullptr;
    }
    void SetScreenAlertVisible(Game::UI::GameplayScreen&, bool) override {}
    void SetCameraAlertVisible(Logic::GameStateGamePlay& state, bool visible) override
    {
        // A camera of another class has no alert, so the request is dropped.
        if (auto* camera = dynamic_cast<Game::Logic::Gameplay::GameCameraController*>(state.Camera()))
            camera->SetAlertVisible(visible);
    }
};

// Carries the fields from the foundation layer's type to the task engine's record, so that neither
// layer needs to know the other's type.
Corvane::Tasks::TaskRecord ToRecord(const Game::Utils::ConfiguredTasks::Fields& fields)
{
    Corvane::Tasks::TaskRecord record;
    for (const auto& [name, value] : fields)
        record.Set(name, value);
    return record;
}
} // namespace

void TaskEngineLauncher::ExecuteConfiguredTask(const std::string& name)
{
    // Tasks launched from the UI start with an empty record, unlike those run through
    // ConfiguredTasks, whose fields go through ToRecord.
    Corvane::Tasks::TaskConfiguredManager::Instance().Execute(name, Corvane::Tasks::TaskRecord{}, "");
}

void UIPopupService::ShowMessage(const std::string& titleId, const std::string& messageId, PopupClosedCallback onClosed)
{
    // Headless runs show nothing: the log tells what the player would see.
    Engine::Debug::LogFormat("Popup {0}: {1}", titleId, messageId);
    // The callback is moved away here and is empty or unspecified afterwards, so nothing may use
    // it after this line.
    Game::UI::MessagePopup::Show(titleId, messageId, Forward(std::move(onClosed)));
}

void UIPopupService::ShowConfirmation(const std::string& titleId, const std::string& messageId,
                                      const std::vector<std::string>& parameters, PopupClosedCallback onClosed)
{
    Engine::Debug::LogFormat("Popup {0}: {1}", titleId, messageId);
    // An empty list selects the overload without parameters. One branch runs, so onClosed is moved
    // once.
    if (parameters.empty())
        Game::UI::ConfirmationPopup::Show(titleId, messageId, Forward(std::move(onClosed)));
    else
        Game::UI::ConfirmationPopup::Show(titleId, messageId, parameters, Forward(std::move(onClosed)));
}

void UIPopupService::ShowNoMoreGems(PopupClosedCallback onClosed)
{
    Game::UI::NoMoreGemsPopup::Show(Forward(std::move(onClosed)));
}

void UIPopupService::OpenShopTab()
{
    Engine::Debug::LogWarning("The main screen's shop tab is not available");
}

void UIPopupService::ShowWaitBlocker()
{
    // Without a UI manager the wait blocker calls are dropped and not remembered: a blocker
    // requested too early does not appear later.
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->ShowWaitBlocker();
}

void UIPopupService::HideWaitBlocker()
{
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->HideWaitBlocker();
}

void UIPopupService::SetWaitBlockerVisibility(bool visible)
{
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->SetWaitBlockerVisibility(visible);
}

// Leaves the restart to the state machine if there is one. Otherwise it can merely close the
// popups and log a warning, and the app keeps running.
void UIPopupService::RestartApp()
{
    if (GameLogic::IsAvailable())
        if (auto* logic = GameLogic::Instance()) {
            logic->RestartApp();
            // Returning here keeps the fallback below from closing popups on top of the restart.
            return;
        }
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->CloseAllPopups();
    Engine::Debug::LogWarning("Restart requested without a game state machine");
}

// The slots are static, so this has to run before commands, tasks or facades are used. Most
// entries store an object or function that does its work later.
void ServiceWiring::Install()
{
    // Both popup templates are registered before SetPopups makes the popups reachable from
    // commands, so the first request already finds them.
    Game::UI::MessagePopup::RegisterTemplate();
    Game::UI::ConfirmationPopup::RegisterTemplate();
    Corvane::UI::UITaskLauncher::SetLauncher(std::make_shared<TaskEngineLauncher>());
    Game::Api::Commands::ClientServices::SetPopups(std::make_shared<UIPopupService>());
    Game::Facades::TriggersFacade::SetService(std::make_shared<TriggersService>());
    // This host covers the general case, without gameplay screens or lose popup.
    // ConstructorWiring::Install further down replaces it with a fuller one, so moving this line
    // below that call would turn those screens and popups off again.
    Game::Facades::GameplayFacade::SetHost(std::make_shared<GameplayHost>());
    Corvane::Tasks::AbstractMelkoCheckStateSubTask::SetServices(std::make_shared<CheckStateServices>());
    // Commands share the same checker object that CheckStateManager::Instance gives to direct
    // callers.
    Game::Api::Commands::ClientServices::SetStateChecker(CheckStateManager::Instance());
    // The profile is read on each call, so a later change of the settings is picked up without
    // installing again.
    Game::Utils::EnvironmentUtils::SetProfileProvider([] {
        return std::string(
            Game::PlayerData::EnumName(Game::Settings::ProfileNames, Game::Settings::GameSettings::Profile()));
    });
    Game::Utils::EnvironmentUtils::SetMarketProvider([] { return FlowServices::Get().Market(); });
    // The third argument of the runner is not used; the name and the converted fields are all that
    // reach FlowTasks.
    Game::Utils::ConfiguredTasks::SetRunner([](const std::string& name,
                                               const Game::Utils::ConfiguredTasks::Fields& fields,
                                               const std::string&) { FlowTasks::Execute(name, ToRecord(fields)); });
    Game::Api::Commands::ClientServices::SetUserLanguage([] {
        // Until the localization manager is available the language is reported as "en", so early
        // requests still carry a language code.
        if (Corvane::Localization::LocalizationManager::IsAvailable())
            if (auto* localization = Corvane::Localization::LocalizationManager::Instance())
                return localization->GetLanguageCode();
        return std::string("en");
    });
    // With the default services this gives an empty string while the settings hold no identifier.
    Game::Api::Commands::ClientServices::SetAppUrl([] { return FlowServices::Get().StorePage(); });
    // The construction game's parts, screens and popups, and its host of the gameplay facade.
    Gameplay::Constructor::ConstructorWiring::Install();
    // Real thumbnails for the blueprint cache.
    Game::Blueprints::BlueprintsManager::SetPortraitRenderer(std::make_shared<Game::Views::PortraitThumbnails>());
}

} // namespace Game::Logic
