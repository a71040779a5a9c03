#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tasks/engine/language/ISettingsParser.h"
#include "tasks/engine/language/TaskSettings.h"

namespace Corvane::Tasks::Settings {

// Loads a task-definition text, completes derived tasks and fills the registry.
class TaskSettingsParser : public ISettingsParser
{
public:
    static constexpr const char* DefaultPath = "Data/task-config";

    // Empties the registry.
    explicit TaskSettingsParser(std::string path);

    std::int32_t NumObjects() const override { return numObjects_; }
    std::int32_t TotalObjects() const override { return totalObjects_; }
    // All the work in the first step, then one yield.
    Engine::Routine Parse() override;
    virtual void Load();

    void LoadFromResources(const std::string& path);
    void LoadFromFileSystem(const std::string& path);
    const std::optional<std::string>& Text() const { return text_; }

    static std::shared_ptr<TaskDefinitionMap> CreateTaskDictionary(const std::vector<TaskDefinitionPtr>& definitions);
    static void CreateOverriddenTasks(const TaskDefinitionMap& definitions);
    static void AddSettings(std::shared_ptr<TaskDefinitionMap> definitions);

    // Runs the whole routine at once; the errors it throws pass through.
    void ParseNow();

protected:
    std::string path_;
    std::optional<std::string> text_;

private:
    std::int32_t numObjects_ = 0;
    std::int32_t totalObjects_ = 0;
};

} // namespace Corvane::Tasks::Settings
