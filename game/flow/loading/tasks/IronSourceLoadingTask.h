#pragma once
// Fetches the rewarded-video app id from the game server and starts the ad service with it.
#include <string>

#include "game/flow/loading/LoadingTask.h"

namespace Game::Loading::Tasks {

class IronSourceLoadingTask : public LoadingTask
{
public:
    using LoadingTask::LoadingTask;
    std::string Name() const override { return "IronSourceLoadingTask"; }
    Engine::Routine Update() override;
    bool Supported() const { return true; }
    // The settings' base address joined with "assets/ironsource/{platform}/{test|prod}/appid".
    static std::string AppIdUrl();
};

} // namespace Game::Loading::Tasks
