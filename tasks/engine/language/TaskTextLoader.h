#pragma once
#include <optional>
#include <string>

namespace Corvane::Tasks::Settings::Parsers {

// Packaged task texts by resource path (without extension).
class TaskTextLoader
{
public:
    // The text at path + ".txt" through the asset loader; none (logged by the loader) when missing.
    static std::optional<std::string> Load(const std::string& path);
};

} // namespace Corvane::Tasks::Settings::Parsers
