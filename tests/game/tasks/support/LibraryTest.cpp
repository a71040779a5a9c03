/*
 * Reads task parameters and logged errors for the assertions of the task tests.
 */
#include "tests/game/tasks/support/LibraryTest.h"

#include "tasks/engine/runtime/TaskParameter.h"

namespace Game::Tasks::Testing {

// A missing status, parameter set or name gives an empty Value, so a mistyped name looks like a
// null parameter.
Value LibraryTest::Param(const TaskStatusPtr& status, const std::string& name)
{
    if (!status || !status->Parameters()) {
        return Value();
    }
    auto p = status->Parameters()->FindParameter(name);
    return p ? Value(p->Value()) : Value();
}

std::string LibraryTest::Errors()
{
    std::string out;
    for (const auto& line : log().Lines()) {
        if (line.type == Engine::LogType::Error || line.type == Engine::LogType::Exception) {
            out += line.message + "\n";
        }
    }
    return out;
}

} // namespace Game::Tasks::Testing
