#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corvane::Tasks::Settings::Parsers {

// One text being read, with its own position.
class TaskBuffer
{
public:
    TaskBuffer(std::string buffer, std::string fileName) : Buffer(std::move(buffer)), FileName(std::move(fileName)) {}

    std::string Buffer;
    std::string FileName;
    // The file names of the texts this one is included from, and its own last.
    std::shared_ptr<const std::vector<std::string>> Chain;
    std::int32_t line = 1;
    std::int32_t col = 1;
    std::int32_t cursor = 0;

    // The character at the cursor, NUL past the end.
    char GetChar() const { return IsEOF() ? '\0' : Buffer[static_cast<std::size_t>(cursor)]; }
    // The character after the cursor, NUL past the end.
    char PeekChar() const
    {
        auto next = static_cast<std::size_t>(cursor) + 1;
        return next < Buffer.size() ? Buffer[next] : '\0';
    }
    // At or past the end, or on a NUL character.
    bool IsEOF() const
    {
        return cursor < 0 || static_cast<std::size_t>(cursor) >= Buffer.size() ||
               Buffer[static_cast<std::size_t>(cursor)] == '\0';
    }
};

} // namespace Corvane::Tasks::Settings::Parsers
