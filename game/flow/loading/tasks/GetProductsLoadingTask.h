#pragma once
// Fetches the shop's product list; a failure is logged and start-up goes on.
#include <string>

#include "game/flow/loading/LoadingTask.h"

namespace Game::Loading::Tasks {

class GetProductsLoadingTask : public LoadingTask
{
public:
    using LoadingTask::LoadingTask;
    std::string Name() const override { return "GetProductsLoadingTask"; }
    Engine::Routine Update() override;
};

} // namespace Game::Loading::Tasks
