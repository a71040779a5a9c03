#pragma once
// Stream and file routines. Every file opened here is closed on every path; failures
// throw (std::ios_base::failure or std::runtime_error) to the caller.
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace Game::Utils::IO {

enum class TextEncoding
{
    UTF8,
    // Bytes above 127 become '?'.
    ASCII,
};

class IOUtils
{
public:
    static constexpr std::size_t ChunkSize = 4096;

    // Copies in chunks of up to 4096 bytes until a read gives nothing.
    static void Copy(std::istream& input, std::ostream& output);
    static std::vector<std::uint8_t> ReadBytes(std::istream& input);
    static std::string ReadText(std::istream& input, TextEncoding encoding = TextEncoding::UTF8);
    // The file must exist.
    static std::string ReadFileText(const std::string& path, TextEncoding encoding = TextEncoding::UTF8);
    static std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
    static void WriteText(const std::string& text, std::ostream& output, TextEncoding encoding = TextEncoding::UTF8);
    // Creates the file or truncates an existing one.
    static void WriteFileText(const std::string& text, const std::string& path,
                              TextEncoding encoding = TextEncoding::UTF8);
    static void WriteBytes(const std::vector<std::uint8_t>& data, std::ostream& output);
    static void WriteFileBytes(const std::vector<std::uint8_t>& data, const std::string& path);
};

} // namespace Game::Utils::IO
