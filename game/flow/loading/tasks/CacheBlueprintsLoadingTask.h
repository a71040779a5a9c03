#pragma once
// Makes sure every model the player can see has its picture in the blueprint cache.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/AsyncResult.h"

#include "game/flow/loading/LoadingTask.h"

namespace Game::Loading::Tasks {

class CacheBlueprintsLoadingTask : public LoadingTask
{
public:
    using LoadingTask::LoadingTask;
    std::string Name() const override { return "CacheBlueprintsLoadingTask"; }
    Engine::Routine Update() override;
    float Progress() const override;
    // Inventory items, then completed stages, then models on spots of activated or completed stages; each pair
    // once, at its first place.
    static std::vector<std::pair<std::string, int>> GetBlueprintsIdentifiers();

private:
    std::shared_ptr<Utils::AsyncResult<int>> result;
};

} // namespace Game::Loading::Tasks
