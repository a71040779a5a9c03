#pragma once
// The Loading state: keeps the device awake, waits for the maker's splash, runs the start-up graph
// (or the restart graph after a restart) behind "GameSplashScreen", then enters Main.
#include <memory>

#include "game/contracts/GameFlow.h"
#include "game/flow/loading/LoadingTaskContainer.h"
#include "game/flow/states/GameStateLogic.h"

namespace Game::Logic {

class GameStateLoading : public GameStateLogic, public ILoadingState
{
public:
    static constexpr const char* LOAD_PROPERTIES_ID = "loadProperties";
    static constexpr const char* LOAD_SETTINGS_ID = "loadSettings";
    static constexpr const char* CONFIG_LOGGING_ID = "configLogging";
    static constexpr const char* IRON_SOURCE_ID = "ironSource";
    static constexpr const char* SIGN_UP_ID = "signUp";
    static constexpr const char* GET_PLAYER_STATE_ID = "getPlayerState";
    static constexpr const char* GET_PRODUCTS_ID = "getProducts";
    static constexpr const char* CACHE_BLUEPRINTS_ID = "cacheBlueprints";

    void OnEnterState() override;
    void OnExitState() override;
    void OnUpdateState() override;

    // Called by the maker's splash when its animation has ended.
    void OnCorvSplashEnded() override { _corvSplashEnded = true; }
    // The graph being run (the last one built), or none.
    Loading::LoadingTaskContainer* Loader() const { return loader.get(); }
    bool HasLoader() const override { return loader != nullptr; }
    float LoaderProgress() const override;
    bool Initialized() const { return initialized; }

    // The graphs, built and started (the state's update does this once per visit).
    void ExecuteLoadingTasks();
    void ExecuteRestartingTasks();

private:
    void OnLoadTasksCompleted();
    void OnRestartTasksCompleted();
    void OnLoadTaskFailed(const std::string& taskName, const std::string& message);
    bool SplashEnded();

    bool started = false;
    bool initialized = false;
    bool _corvSplashEnded = false;
    Loading::LoadingTaskContainerPtr loader;
};

} // namespace Game::Logic
