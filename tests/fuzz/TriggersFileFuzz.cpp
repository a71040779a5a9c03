// The task-triggers file (XML) with its locks.
#include "engine/assets/Resources.h"
#include "engine/reflect/Registry.h"
#include "tasks/engine/locks/LockSettings.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"
#include "tasks/engine/triggers/TaskTriggerTypes.h"
#include "tasks/engine/triggers/TaskTriggersSettings.h"
#include "tasks/engine/triggers/TaskTriggersSettingsParser.h"
#include "tests/fuzz/FuzzSupport.h"

// Passes each input through the parser's usual path, then empties the settings singletons that
// would carry over to the next input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The initializer runs on the first input only, ahead of the first parse.
    static bool registered = [] {
        Fuzz::SetUpProcess();
        Corvane::Tasks::RegisterTypes(Engine::Reflect::Registry::Instance());
        Corvane::TaskTriggers::RegisterTypes(Engine::Reflect::Registry::Instance());
        return true;
    }();
    (void)registered;
    using Parser = Corvane::TaskTriggers::TaskTriggersSettingsParser<Corvane::Locks::MultipleUnlockDto>;
    // Replaces the previous input's text under the same path, so no file is written.
    Engine::Resources::SetOverlayText(Parser::DefaultPath, Fuzz::Text(data, size));
    // Errors are caught here so that the clearing below also runs after a parse that stopped half
    // way.
    try {
        Parser parser(Parser::DefaultPath);
        parser.ParseNow();
    } catch (const std::exception&) {
    }
    // Each input starts from no triggers and no locks.
    Corvane::TaskTriggers::TaskTriggersSettings::Instance().SetDefinitions(nullptr);
    Corvane::Locks::LockSettings::Instance().Clear();
    return 0;
}
