#pragma once
// Fetches the player state; the model is refilled before the task completes.
#include <string>

#include "game/flow/loading/LoadingTask.h"

namespace Game::Loading::Tasks {

class GetPlayerStateLoadingTask : public LoadingTask
{
public:
    using LoadingTask::LoadingTask;
    std::string Name() const override { return "GetPlayerStateLoadingTask"; }
    Engine::Routine Update() override;
};

} // namespace Game::Loading::Tasks
