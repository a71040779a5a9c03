/*
 * Turns a task text into registry entries: the text is loaded, read into definitions, indexed by
 * name, completed for derived tasks, and only then merged into the process-wide TaskSettings. An
 * error in any step before the merge leaves the registry without this text's tasks.
 */
#include "tasks/engine/language/TaskSettingsParser.h"

#include <stdexcept>

#include "tasks/engine/language/TaskParseException.h"
#include "tasks/engine/language/TaskReader.h"
#include "tasks/engine/language/TaskTextLoader.h"
#include "tasks/engine/runtime/TaskErrors.h"

namespace Corvane::Tasks::Settings {

namespace {
// An error of completing a derived task: its own message, with the place of the override beside it.
[[noreturn]] void FailAt(const Model::Definitions::TaskDefinition& derived, const std::string& message)
{
    const auto& where = derived.OverridePosition();
    // A position counts as known only when its line is above zero; without one the error is a
    // plain runtime_error that carries the message alone.
    if (where.line > 0)
        throw Parsers::TaskParseException(message, nullptr, where.line, where.column, where.file);
    throw std::runtime_error(message);
}
} // namespace

TaskSettingsParser::TaskSettingsParser(std::string path) : path_(std::move(path))
{
    // Clearing happens at construction, not in Parse, so creating a second parser discards what a
    // first one already registered.
    TaskSettings::Instance().Clear();
}

void TaskSettingsParser::Load()
{
    LoadFromResources(path_);
}

void TaskSettingsParser::LoadFromResources(const std::string& path)
{
    text_ = Parsers::TaskTextLoader::Load(path);
    if (!text_) {
        throw std::runtime_error("Resource " + path + " not found");
    }
}

void TaskSettingsParser::LoadFromFileSystem(const std::string& path)
{
    text_ = Parsers::TaskTextLoader::LoadFile(path);
}

Engine::Routine TaskSettingsParser::Parse()
{
    Load();
    numObjects_ = 1;
    totalObjects_ = 1;
    // Load is virtual, so an override must leave text_ filled, or this dereference has no value to
    // read.
    Parsers::TaskReader reader(*text_, path_);
    auto definitions = CreateTaskDictionary(reader.Parse());
    CreateOverriddenTasks(*definitions);
    AddSettings(std::move(definitions));
    co_yield nullptr;
}

void TaskSettingsParser::ParseNow()
{
    Engine::Routine routine = Parse();
    while (routine.MoveNext()) {
    }
}

std::shared_ptr<TaskDefinitionMap>
TaskSettingsParser::CreateTaskDictionary(const std::vector<TaskDefinitionPtr>& definitions)
{
    auto map = std::make_shared<TaskDefinitionMap>();
    for (const auto& d : definitions) {
        if (!map->TryAdd(d->Name(), d)) {
            throw ArgumentException("An item with the same key has already been added. Key: " + d->Name());
        }
    }
    return map;
}

void TaskSettingsParser::CreateOverriddenTasks(const TaskDefinitionMap& definitions)
{
    // Positions follow the map's iteration order, which the base-before-derived check below relies
    // on. With A, B overriding A and C overriding B at 0, 1 and 2, B is completed from A first, so
    // C then takes over A's subtask through B.
    std::size_t position = 0;
    std::unordered_map<std::string, std::size_t> order;
    for (const auto& [name, d] : definitions) {
        order.emplace(name, position++);
    }
    position = 0;
    for (const auto& [name, derived] : definitions) {
        const std::size_t here = position++;
        const std::string& baseName = derived->OverriddenTask();
        if (baseName.empty()) {
            continue;
        }
        const TaskDefinitionPtr* base = definitions.Find(baseName);
        if (!base) {
            FailAt(*derived, "Overridden task '" + baseName + "' does not exist.");
        }
        if (derived->SubTaskDefinition()) {
            FailAt(*derived, "Derived task '" + name + "' mustn't have defined a main subtask.");
        }
        // A base read later is not complete yet at this point.
        if (order.at(baseName) > here) {
            FailAt(*derived,
                   "Overridden task '" + baseName + "' must be defined before its derived task '" + name + "'.");
        }
        auto& own = derived->TaskParameterListDefinition();
        for (const auto& parameter : (*base)->TaskParameterListDefinition().GetValues()) {
            // A parameter the derived task declares itself wins over the base's one of the same
            // name: base (x, y) with derived (y) gives the derived y plus the base x.
            if (!own.HasParameter(parameter->Name())) {
                own.AddParameter(parameter);
            }
        }
        derived->SetTaskResourceDefinition((*base)->TaskResourceDefinition());
        derived->SetSubTaskDefinition((*base)->SubTaskDefinition());
    }
}

void TaskSettingsParser::AddSettings(std::shared_ptr<TaskDefinitionMap> definitions)
{
    TaskSettings::Instance().Merge(std::move(definitions));
}

} // namespace Corvane::Tasks::Settings
