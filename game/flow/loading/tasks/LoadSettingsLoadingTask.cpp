/*
 * Fills the bound game settings from two text files, then runs the task parser and the trigger
 * parser. For one key, the second file beats the first, a platform value beats a plain one, and an
 * override beats both; a binding's default serves only when the key is absent. The done flag is
 * set last, so a run that a parser error ends leaves it unset and the next run starts from the
 * beginning.
 */
#include "game/flow/loading/tasks/LoadSettingsLoadingTask.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "engine/assets/Resources.h"
#include "engine/log/Debug.h"
#include "foundation/core/EnvironmentUtils.h"
#include "player/settings/GameSettings.h"
#include "tasks/engine/language/TaskParseException.h"
#include "tasks/engine/language/TaskSettingsParser.h"
#include "tasks/engine/locks/MultipleUnlockDto.h"
#include "tasks/engine/triggers/TaskTriggersSettingsParser.h"

namespace Game::Loading::Tasks {

namespace {

// The backward search yields the position after the last non-space character. For a blank string
// the two ends cross, and the check returns an empty string instead of building one from a
// reversed range.
std::string Trim(const std::string& s)
{
    auto begin = std::find_if_not(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
    auto end = std::find_if_not(s.rbegin(), s.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    return begin < end ? std::string(begin, end) : std::string();
}

// Steps a parser to its end; an error names the file it was reading.
Engine::Routine RunParser(std::unique_ptr<Corvane::Tasks::Settings::ISettingsParser> parser, std::string path)
{
    // The parser and the path are taken by value, so they live in this routine's frame for as long
    // as it is stepped.
    Engine::Routine routine = parser->Parse();
    while (true) {
        bool more = false;
        try {
            more = routine.MoveNext();
        } catch (const Corvane::Tasks::Settings::Parsers::TaskParseException& e) {
            // A message that does not name its place gets it from the exception's fields.
            std::string place;
            if (!e.PlaceInMessage() && e.Line() > 0)
                place =
                    " at '" + e.FileName() + "' (" + std::to_string(e.Line()) + "," + std::to_string(e.Column()) + ")";
            throw std::runtime_error("Error reading " + path + ": " + e.what() + place);
        } catch (const std::exception& e) {
            throw std::runtime_error("Error reading " + path + ": " + e.what());
        }
        if (!more)
            break;
        co_yield routine.Current();
    }
}

std::map<std::string, std::string>& Overrides()
{
    // Built on first use and kept for the whole process, so overrides can be set before any task
    // exists.
    static std::map<std::string, std::string> overrides;
    return overrides;
}

LoadSettingsLoadingTask::TriggersParserFactory& TriggersParser()
{
    static LoadSettingsLoadingTask::TriggersParserFactory factory;
    return factory;
}

} // namespace

// The factory is empty until one is set, and Update then uses the library parser.
const LoadSettingsLoadingTask::TriggersParserFactory& LoadSettingsLoadingTask::GetTriggersParser()
{
    return TriggersParser();
}

void LoadSettingsLoadingTask::SetTriggersParser(TriggersParserFactory factory)
{
    TriggersParser() = std::move(factory);
}

// Update reads the overrides only while it merges the values, so they must be set before that;
// after a finished load they have no effect.
void LoadSettingsLoadingTask::SetOverride(const std::string& key, const std::string& value)
{
    Overrides()[key] = value;
}
void LoadSettingsLoadingTask::ClearOverrides()
{
    Overrides().clear();
}

// Index 0 is the base file; any other index adds the lower-case profile name, so a profile "Abc"
// gives the base path plus "-abc".
std::string LoadSettingsLoadingTask::GetPath(int index)
{
    if (index == 0)
        return SETTINGS_PATH;
    std::string profile(PlayerData::EnumName(Settings::ProfileNames, Settings::GameSettings::Profile()));
    std::transform(profile.begin(), profile.end(), profile.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::string(SETTINGS_PATH) + "-" + profile;
}

Engine::Routine LoadSettingsLoadingTask::Update()
{
    if (done)
        co_return;
    const std::string suffix = std::string(":") + Utils::EnvironmentUtils::MainPlatform();
    std::map<std::string, std::string> general;
    std::map<std::string, std::string> platform;
    for (int i = 0; i < 2; ++i) {
        std::string path = GetPath(i);
        std::optional<std::string> text = Engine::Resources::LoadText(path);
        // A missing file is no error: with both absent, the settings come from overrides and
        // defaults.
        if (!text) {
            Engine::Debug::LogFormat("File {0} not found", path);
            continue;
        }
        co_yield nullptr;
        std::istringstream reader(*text);
        std::string line;
        while (std::getline(reader, line)) {
            // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". Lines without '='
            // or starting with it are skipped.
            std::size_t separator = line.find('=');
            if (separator != std::string::npos && separator > 0) {
                std::string key = Trim(line.substr(0, separator));
                std::string value = Trim(line.substr(separator + 1));
                // On a platform named "x", "speed:x" is stored as "speed" among the platform
                // values, while "speed:y" stays a general key under its full name. The size check
                // keeps a key that is nothing but the suffix from becoming an empty one.
                if (key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0)
                    platform[key.substr(0, key.size() - suffix.size())] = value;
                else
                    general[key] = value;
            }
            co_yield nullptr;
        }
    }
    // Merged only after both files are read, so a platform value from the first file still beats a
    // plain value from the second.
    for (const auto& [key, value] : platform)
        general[key] = value;
    for (const auto& [key, value] : Overrides())
        general[key] = value;
    for (const Settings::GameSettings::Binding& binding : Settings::GameSettings::Bindings()) {
        std::optional<std::string> text;
        if (auto it = general.find(std::string(binding.Attribute.Key)); it != general.end())
            text = it->second;
        else if (binding.Attribute.DefaultValue)
            text = std::string(*binding.Attribute.DefaultValue);
        // A key present with an empty value hides the default text and is skipped here, so the
        // property stays as it was.
        if (!text || text->empty())
            continue;
        if (!binding.Set(*text)) {
            // A broken value must not stop the start: the property keeps its default.
            Engine::Debug::LogErrorFormat("Settings value '{0}' of {1} is no {2}; the default is kept", *text,
                                          binding.Attribute.Key, binding.TypeName);
            if (binding.Attribute.DefaultValue)
                binding.Set(std::string(*binding.Attribute.DefaultValue));
        }
        co_yield nullptr;
    }
    Engine::Routine tasks =
        RunParser(std::make_unique<Corvane::Tasks::Settings::TaskSettingsParser>(TASKS_PATH), TASKS_PATH);
    // The inner routine is stepped by hand, so its yields reach the batch runner and its
    // exceptions leave Update, where the run routine turns them into a failure.
    while (tasks.MoveNext())
        co_yield tasks.Current();
    using LibraryParser = Corvane::TaskTriggers::TaskTriggersSettingsParser<Corvane::Locks::MultipleUnlockDto>;
    std::unique_ptr<Corvane::Tasks::Settings::ISettingsParser> triggersParser =
        TriggersParser() ? TriggersParser()(TRIGGERS_PATH) : std::make_unique<LibraryParser>(TRIGGERS_PATH);
    Engine::Routine triggers = RunParser(std::move(triggersParser), TRIGGERS_PATH);
    while (triggers.MoveNext())
        co_yield triggers.Current();
    done = true;
}

} // namespace Game::Loading::Tasks
