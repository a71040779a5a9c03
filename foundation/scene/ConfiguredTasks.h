#pragma once
// Starting a configured task by name from below the task engine: the task engine (or the program)
// installs the runner; without one the request is logged and dropped.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/reflect/Value.h"

namespace Game::Utils {

class ConfiguredTasks
{
public:
    using Fields = std::vector<std::pair<std::string, Engine::Reflect::Value>>;
    using Runner = std::function<void(const std::string& name, const Fields& fields, const std::string& scope)>;

    static void SetRunner(Runner runner);
    // False when no runner is installed.
    static bool Execute(const std::string& name, const Fields& fields, const std::string& scope);
};

} // namespace Game::Utils
