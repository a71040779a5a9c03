#pragma once
#include <optional>
#include <string>

namespace Corvane::TaskTriggers {

// Base of event arguments that name themselves.
class BasicEventArgs
{
public:
    static constexpr const char* DefaultKey = "default";

    BasicEventArgs() = default;
    // The count is not kept.
    explicit BasicEventArgs(int) {}
    virtual ~BasicEventArgs() = default;

    virtual std::string Name() const = 0;
    virtual std::optional<std::string> TargetId() const { return std::nullopt; }
};

} // namespace Corvane::TaskTriggers
