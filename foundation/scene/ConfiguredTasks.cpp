/*
 * Keeps one runner for the whole process and forwards each request to it; a later SetRunner
 * replaces the earlier one.
 */
#include "foundation/scene/ConfiguredTasks.h"

#include "engine/log/Debug.h"

namespace Game::Utils {

namespace {
ConfiguredTasks::Runner& TheRunner()
{
    // Created on first use and never deleted, so it can be used during static initialisation and
    // shutdown.
    static ConfiguredTasks::Runner* runner = new ConfiguredTasks::Runner();
    return *runner;
}
} // namespace

void ConfiguredTasks::SetRunner(Runner runner)
{
    TheRunner() = std::move(runner);
}

bool ConfiguredTasks::Execute(const std::string& name, const Fields& fields, const std::string& scope)
{
    Runner& r = TheRunner();
    if (!r) {
        Engine::Debug::LogWarning("No task runner to start " + name);
        return false;
    }
    r(name, fields, scope);
    return true;
}

} // namespace Game::Utils
