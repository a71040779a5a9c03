#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <type_traits>

#include "engine/routines/Routine.h"
#include "tasks/engine/language/ISettingsParser.h"
#include "tasks/engine/locks/MultipleUnlockDto.h"
#include "tasks/engine/runtime/TaskErrors.h"
#include "tasks/engine/triggers/BaseXmlParser.h"
#include "tasks/engine/triggers/TaskTriggersConfigDto.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"

namespace Corvane::TaskTriggers {

// The mapping of the task-triggers file that does not depend on the lock element type.
class TaskTriggersMapping
{
public:
    // One lock element: null without one; the registered (or a new, registered, empty) lock for an id-ref of
    // 1 or more; otherwise a lock with the element's conditions, registered under its id unless anonymous.
    // A second definition of one id throws "Duplicated Lock with id {id}".
    Locks::LockPtr MapLock(const Locks::MultipleUnlockDto* dto);
    // The lock ids this file defined so far.
    const std::set<std::int32_t>& LocksIds() const { return locksIds; }

protected:
    std::set<std::int32_t> locksIds;
};

// Reads "Data/task-triggers-config" into the trigger registry, building and registering the triggers' locks.
// TLock is the lock element type (MultipleUnlockDto or a type derived from it, registered with the type
// registry).
template <typename TLock>
class TaskTriggersSettingsParser : public BaseXmlParser<TaskTriggersConfigDto<TLock>>,
                                   public TaskTriggersMapping,
                                   public Tasks::Settings::ISettingsParser
{
    static_assert(std::is_base_of_v<Locks::MultipleUnlockDto, TLock>);

public:
    static constexpr const char* DefaultPath = "Data/task-triggers-config";

    explicit TaskTriggersSettingsParser(std::string path) : path_(std::move(path))
    {
        RegisterTaskTriggersConfigTypes<TLock>(Engine::Reflect::Registry::Instance());
    }

    std::int32_t NumObjects() const override { return numObjects_; }
    std::int32_t TotalObjects() const override { return totalObjects_; }

    // Loads, then deserializes, then maps one trigger per step; the registry is merged in the last step, so a
    // failure leaves it without any trigger of this file.
    Engine::Routine Parse() override
    {
        Load();
        co_yield nullptr;
        std::shared_ptr<TaskTriggersConfigDto<TLock>> config = this->Deserialize();
        co_yield nullptr;
        Engine::Routine map = Map(config);
        while (map.MoveNext()) {
            co_yield nullptr;
        }
    }
    virtual void Load() { this->LoadFromResources(path_, ".xml"); }

    // Runs the whole routine at once; its errors pass through.
    void ParseNow()
    {
        Engine::Routine routine = Parse();
        while (routine.MoveNext()) {
        }
    }

    Engine::Routine Map(std::shared_ptr<TaskTriggersConfigDto<TLock>> config)
    {
        totalObjects_ = config ? static_cast<std::int32_t>(config->TaskTriggers.size()) : 0;
        co_yield nullptr;
        auto definitions = std::make_shared<TaskTriggerDefinitionMap>();
        if (config) {
            for (const auto& dto : config->TaskTriggers) {
                TaskTriggerDefinitionPtr definition = Map(*dto);
                if (!definitions->TryAdd(definition->Name(), definition)) {
                    throw Tasks::ArgumentException("An item with the same key has already been added. Key: " +
                                                   definition->Name());
                }
                ++numObjects_;
                co_yield nullptr;
            }
        }
        TaskTriggersSettings::Instance().Merge(std::move(definitions));
    }

    TaskTriggerDefinitionPtr Map(const TaskTriggerDefinitionDto<TLock>& dto)
    {
        auto definition = std::make_shared<TaskTriggerDefinition>(dto.Name);
        definition->SetTaskName(dto.TaskName);
        definition->SetPriority(dto.Priority.value_or(0));
        definition->SetIgnorable(dto.Ignorable.value_or(true));
        definition->SetOnlyOnce(dto.OnlyOnce.value_or(true));
        definition->SetLock(MapLock(dto.Lock.get()));
        return definition;
    }

    const std::string& Path() const { return path_; }

protected:
    std::string ParserName() const override { return "TaskTriggersSettingsParser"; }

private:
    std::string path_;
    std::int32_t numObjects_ = 0;
    std::int32_t totalObjects_ = 0;
};

} // namespace Corvane::TaskTriggers
