#pragma once
// Sets the log filter from the settings, and on the phone the system log handler, once per process.
#include <string>

#include "game/flow/loading/LoadingTask.h"

namespace Game::Loading::Tasks {

class ConfigLoggingLoadingTask : public LoadingTask
{
public:
    using LoadingTask::LoadingTask;
    std::string Name() const override { return "ConfigLoggingLoadingTask"; }
    Engine::Routine Update() override;
    static inline bool done = false;
};

} // namespace Game::Loading::Tasks
