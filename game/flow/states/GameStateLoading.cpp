/*
 * Takes the game from launch or restart to the Main state. After the splash it builds a graph of
 * loading tasks: the full one until a start-up has completed once, then a short one that signs in
 * and fetches the player state. Completion resumes the task triggers and switches to Main; a
 * failure shows a popup that restarts the app and so comes back through OnEnterState. Two flags
 * steer this: started limits each entry to one graph, and initialized picks which.
 */
#include "game/flow/states/GameStateLoading.h"

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/input/Screen.h"
#include "engine/log/Debug.h"
#include "foundation/core/CorvaneSplash.h"
#include "game/contracts/FlowServices.h"
#include "game/flow/loading/tasks/CacheBlueprintsLoadingTask.h"
#include "game/flow/loading/tasks/ConfigLoggingLoadingTask.h"
#include "game/flow/loading/tasks/GetPlayerStateLoadingTask.h"
#include "game/flow/loading/tasks/GetProductsLoadingTask.h"
#include "game/flow/loading/tasks/IronSourceLoadingTask.h"
#include "game/flow/loading/tasks/LoadPropertiesLoadingTask.h"
#include "game/flow/loading/tasks/LoadSettingsLoadingTask.h"
#include "game/flow/loading/tasks/SignUpLoadingTask.h"
#include "game/flow/states/GameLogic.h"
#include "game/screens/popups/MessagePopup.h"
#include "player/model/Player.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/ui/UIManager.h"
#include "tasks/engine/triggers/TaskTriggersManager.h"
#include "tasks/engine/triggers/TaskTriggersService.h"

namespace Game::Logic {

using namespace Loading::Tasks;

float GameStateLoading::LoaderProgress() const
{
    return loader ? loader->Progress() : 0.0f;
}

void GameStateLoading::OnEnterState()
{
    Engine::Screen::SetSleepTimeout(Engine::Screen::NeverSleep);
    Engine::Application::SetTargetFrameRate(60);
    if (Corvane::Sound::SoundManager::IsAvailable())
        if (auto* sound = Corvane::Sound::SoundManager::Instance()) {
            Engine::Debug::LogFormat("FX Volume {0}", sound->FXVolume());
            Engine::Debug::LogFormat("Music Volume {0}", sound->MusicVolume());
        }
    // Cleared so that a later update can start a graph for this entry.
    started = false;
    // Entering Loading drops any graph still running, so a restart cannot complete start-up twice.
    if (loader)
        loader->Cancel();
}

void GameStateLoading::OnExitState() {}

bool GameStateLoading::SplashEnded()
{
    // Without the maker's splash there is no end to wait for.
    if (!_corvSplashEnded && !Engine::FindObjectOfType<Corvane::Splash::CorvaneSplash>())
        _corvSplashEnded = true;
    // The answer is stored, so once the splash is gone the scene is not searched again.
    return _corvSplashEnded;
}

void GameStateLoading::OnUpdateState()
{
    if (started || !SplashEnded())
        return;
    started = true;
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->ShowScreen("GameSplashScreen", Corvane::UI::UIScreenShowMode::ClosePrevious);
    // A first start-up that failed or was restarted midway has not set initialized, so it goes
    // through the full graph again.
    if (initialized)
        ExecuteRestartingTasks();
    else
        ExecuteLoadingTasks();
}

void GameStateLoading::ExecuteLoadingTasks()
{
    // A graph dropped by a restart stops here: its routines end and its completions are ignored.
    if (loader)
        loader->Cancel();
    loader = std::make_shared<Loading::LoadingTaskContainer>([this] { OnLoadTasksCompleted(); });
    loader->SetFailedAction(
        [this](const std::string& name, const std::string& message) { OnLoadTaskFailed(name, message); });
    // Dependencies set the order: properties, settings, logging, then two branches that do not
    // wait for each other. After sign-up, the player state and the products are independent too,
    // and the blueprints wait for the player state.
    loader->AddTask(LOAD_PROPERTIES_ID, std::make_shared<LoadPropertiesLoadingTask>(1.0f));
    loader->AddTask(LOAD_SETTINGS_ID, std::make_shared<LoadSettingsLoadingTask>(1.0f))
        .AddDependencies({LOAD_PROPERTIES_ID});
    loader->AddTask(CONFIG_LOGGING_ID, std::make_shared<ConfigLoggingLoadingTask>(0.1f))
        .AddDependencies({LOAD_SETTINGS_ID});
    loader->AddTask(IRON_SOURCE_ID, std::make_shared<IronSourceLoadingTask>(5.0f)).AddDependencies({CONFIG_LOGGING_ID});
    loader->AddTask(SIGN_UP_ID, std::make_shared<SignUpLoadingTask>(10.0f)).AddDependencies({CONFIG_LOGGING_ID});
    loader->AddTask(GET_PLAYER_STATE_ID, std::make_shared<GetPlayerStateLoadingTask>(10.0f))
        .AddDependencies({SIGN_UP_ID});
    loader->AddTask(GET_PRODUCTS_ID, std::make_shared<GetProductsLoadingTask>(10.0f)).AddDependencies({SIGN_UP_ID});
    loader->AddTask(CACHE_BLUEPRINTS_ID, std::make_shared<CacheBlueprintsLoadingTask>(10.0f))
        .AddDependencies({GET_PLAYER_STATE_ID});
    // Execute may call back at once, and a callback can end in a restart that replaces loader. The
    // local copy keeps this container alive until Execute returns.
    auto running = loader;
    running->Execute();
}

void GameStateLoading::ExecuteRestartingTasks()
{
    if (loader)
        loader->Cancel();
    PlayerData::Player::Instance().Restart();
    loader = std::make_shared<Loading::LoadingTaskContainer>([this] { OnRestartTasksCompleted(); });
    loader->SetFailedAction(
        [this](const std::string& name, const std::string& message) { OnLoadTaskFailed(name, message); });
    // Sign-up is the root here, because this path is taken after a full graph has already loaded
    // the properties and settings.
    loader->AddTask(SIGN_UP_ID, std::make_shared<SignUpLoadingTask>(10.0f));
    loader->AddTask(GET_PLAYER_STATE_ID, std::make_shared<GetPlayerStateLoadingTask>(10.0f))
        .AddDependencies({SIGN_UP_ID});
    auto running = loader;
    running->Execute();
}

void GameStateLoading::OnLoadTasksCompleted()
{
    // A manager that already has a service is not bound again.
    if (Corvane::TaskTriggers::TaskTriggersManager::IsAvailable())
        if (auto* triggers = Corvane::TaskTriggers::TaskTriggersManager::Instance();
            triggers && !triggers->BoundService())
            triggers->Initialize(Corvane::TaskTriggers::TaskTriggersService::SharedInstance());
    auto& service = Corvane::TaskTriggers::TaskTriggersService::Instance();
    service.Init();
    // A restart before the first start-up completed paused the triggers: they run from here on.
    service.Resume();
    FlowServices::Get().InitCheatTool();
    initialized = true;
    FlowServices::Get().ApplicationStarted();
    if (auto* logic = GameLogic::Instance())
        logic->SwitchToState(GameState::Main);
}

// The first start-up has already initialised the triggers and the cheat tool, so both are left
// out; Resume undoes the pause made by RestartApp.
void GameStateLoading::OnRestartTasksCompleted()
{
    Corvane::TaskTriggers::TaskTriggersService::Instance().Resume();
    FlowServices::Get().ApplicationStarted();
    if (auto* logic = GameLogic::Instance())
        logic->SwitchToState(GameState::Main);
}

void GameStateLoading::OnLoadTaskFailed(const std::string& taskName, const std::string& message)
{
    // A broken package would otherwise leave the splash up for ever: tell the player, then start again.
    Engine::Debug::LogErrorFormat("Start-up stopped: {0} failed: {1}", taskName, message);
    // Both graphs report here. The callback ignores the popup's result, so each answer restarts
    // the app, and GameLogic is looked up when the callback runs, not when the popup opens.
    UI::MessagePopup::Show("ERROR", "ERROR_RELOAD", [](Corvane::UI::UIPopup*, Corvane::UI::UIPopupResult) {
        if (auto* logic = GameLogic::Instance())
            logic->RestartApp();
    });
}

} // namespace Game::Logic
