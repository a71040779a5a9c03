#pragma once
// Reads the settings files, then the task definitions and the task triggers, once per process.
#include <functional>
#include <memory>
#include <string>

#include "game/flow/loading/LoadingTask.h"

namespace Corvane::Tasks::Settings {
class ISettingsParser;
}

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
    // Makes the task-triggers parser for a path; the game installs the one of its own lock elements
    // (none: the library's lock elements).
    using TriggersParserFactory =
        std::function<std::unique_ptr<Corvane::Tasks::Settings::ISettingsParser>(const std::string& path)>;
    static void SetTriggersParser(TriggersParserFactory factory);
    static const TriggersParserFactory& GetTriggersParser();
};

} // namespace Game::Loading::Tasks
