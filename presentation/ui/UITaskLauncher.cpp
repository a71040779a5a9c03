/*
 * Passes task names on to one launcher shared by the whole process; until SetLauncher has
 * installed it, Execute returns without doing anything.
 */
#include "presentation/ui/UITaskLauncher.h"

#include <exception>

#include "engine/log/Debug.h"

namespace Corvane::UI {

namespace {
std::shared_ptr<IConfiguredTaskLauncher>& Holder()
{
    static std::shared_ptr<IConfiguredTaskLauncher> launcher;
    return launcher;
}
} // namespace

void UITaskLauncher::SetLauncher(std::shared_ptr<IConfiguredTaskLauncher> launcher)
{
    Holder() = std::move(launcher);
}

const std::shared_ptr<IConfiguredTaskLauncher>& UITaskLauncher::Launcher()
{
    return Holder();
}

void UITaskLauncher::Execute(const std::string& name)
{
    // The local copy keeps the launcher alive through the call, even if the task installs another
    // one.
    auto launcher = Holder();
    if (!launcher)
        return;
    try {
        launcher->ExecuteConfiguredTask(name);
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Could not start task " + name + ": " + e.what());
    }
}

} // namespace Corvane::UI
