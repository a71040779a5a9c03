#pragma once
// Reads the developer properties once per process.
#include <string>

#include "game/flow/loading/LoadingTask.h"

namespace Game::Loading::Tasks {

class LoadPropertiesLoadingTask : public LoadingTask
{
public:
    using LoadingTask::LoadingTask;
    std::string Name() const override { return "LoadPropertiesLoadingTask"; }
    Engine::Routine Update() override;
    static constexpr const char* PATH = "Data/local.properties.txt";
    // Set after a successful read.
    static inline bool done = false;
};

} // namespace Game::Loading::Tasks
