#pragma once
// How screens and popups start configured tasks ("ButtonPressed") without depending on the task
// engine: the task engine's side installs a launcher; without one nothing is started.
#include <memory>
#include <string>

namespace Corvane::UI {

class IConfiguredTaskLauncher
{
public:
    virtual ~IConfiguredTaskLauncher() = default;
    // Starts the configured task with an empty parameter record and the empty scope.
    virtual void ExecuteConfiguredTask(const std::string& name) = 0;
};

class UITaskLauncher
{
public:
    static void SetLauncher(std::shared_ptr<IConfiguredTaskLauncher> launcher);
    static const std::shared_ptr<IConfiguredTaskLauncher>& Launcher();
    // Starts the task through the launcher; a failure is logged, never thrown to the caller.
    static void Execute(const std::string& name);
};

} // namespace Corvane::UI
