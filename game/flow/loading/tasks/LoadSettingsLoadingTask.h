#pragma once
// Reads the settings files, then the task definitions and the task triggers, once per process.
#include <functional>
#include <memory>
#include <string>

#include "game/flow/loading/LoadingTask.h"
#include "tasks/engine/language/ISettingsParser.h"

namespace Game::Loading::Tasks {

class LoadSettingsLoadingTask : public LoadingTask
{
public:
    using LoadingTask::LoadingTask;
    std::string Name() const override { return "LoadSettingsLoadingTask"; }
    Engine::Routine Update() override;
    static constexpr const char* SETTINGS_PATH = "Data/settings";
    static constexpr const char* TASKS_PATH = "Data/task-config";
    static constexpr const char* TRIGGERS_PATH = "Data/task-triggers-config";
    // "Data/settings", then "Data/settings-" + the profile in lower case (asked only then).
    static std::string GetPath(int index);
    static inline bool done = false;
    // Entries that win over the packaged files (the program's own options, such as the server address).
    static void SetOverride(const std::string& key, const std::string& value);
    static void ClearOverrides();
    // Makes the reader of the triggers file; the game's task library sets one for its lock elements (the
    // library's own lock element type when none is set).
    static inline std::function<std::unique_ptr<Corvane::Tasks::Settings::ISettingsParser>(const std::string& path)>
        triggersParserFactory;
};

} // namespace Game::Loading::Tasks
