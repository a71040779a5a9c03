#pragma once
#include <optional>
#include <string>

namespace Corvane::Tasks::Settings::Parsers {

// Settings texts: packaged ones by resource path (without extension), or files on disk.
class TaskTextLoader
{
public:
    // The text at path + ".txt" through the asset loader; none (logged by the loader) when missing.
    static std::optional<std::string> Load(const std::string& path);
    // The whole file at a file-system path; fails with "File <path> not found" when it cannot be opened.
    static std::string LoadFile(const std::string& path);
};

} // namespace Corvane::Tasks::Settings::Parsers
