// The task-definition language, with includes from the resource overlay, and the settings step that
// completes derived tasks.
#include "engine/assets/Resources.h"
#include "engine/reflect/Registry.h"
#include "tasks/engine/language/TaskSettings.h"
#include "tasks/engine/language/TaskSettingsParser.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"
#include "tasks/engine/triggers/TaskTriggerTypes.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool registered = [] {
        Fuzz::SetUpProcess();
        Corvane::Tasks::RegisterTypes(Engine::Reflect::Registry::Instance());
        Corvane::TaskTriggers::RegisterTypes(Engine::Reflect::Registry::Instance());
        // A text the fuzzed one may include, and one that includes itself.
        Engine::Resources::SetOverlayText("Data/inc", "task Included { params { int n = 1; } }");
        Engine::Resources::SetOverlayText("Data/self", "include \"Data/self\"");
        return true;
    }();
    (void)registered;
    Engine::Resources::SetOverlayText("Data/task-config", Fuzz::Text(data, size));
    try {
        Corvane::Tasks::Settings::TaskSettingsParser parser("Data/task-config");
        parser.ParseNow();
    } catch (const std::exception&) {
        // TaskParseException and the registry's errors: the loader's clear answers.
    }
    Corvane::Tasks::Settings::TaskSettings::Instance().Clear();
    return 0;
}
