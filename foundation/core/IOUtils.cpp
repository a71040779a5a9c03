/*
 * Moves bytes and text between streams, files and memory. Reading gathers the whole input in
 * memory through Copy before converting it, while writing hands over one block and flushes, so a
 * failure throws before the function returns. The file versions open a local binary stream and
 * pass it to the stream versions, and that local closes the file when it goes out of scope, after
 * a throw too.
 */
#include "foundation/core/IOUtils.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Game::Utils::IO {

namespace {

std::string Encode(std::string text, TextEncoding encoding)
{
    if (encoding == TextEncoding::ASCII)
        for (char& c : text)
            if (static_cast<unsigned char>(c) > 127)
                c = '?';
    return text;
}

// Looks at badbit only, because a short last read sets eofbit and failbit and that is a normal
// end.
void CheckRead(const std::istream& input)
{
    if (input.bad())
        throw std::ios_base::failure("Error reading the stream");
}

void CheckWrite(std::ostream& output)
{
    // Pushes buffered bytes out now; an error met only when the stream is destroyed would not
    // reach the caller.
    output.flush();
    if (!output)
        throw std::ios_base::failure("Error writing the stream");
}

std::ifstream OpenForReading(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        throw std::runtime_error("Could not open the file " + path + " for reading");
    return file;
}

std::ofstream OpenForWriting(const std::string& path)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file.is_open())
        throw std::runtime_error("Could not open the file " + path + " for writing");
    return file;
}

} // namespace

void IOUtils::Copy(std::istream& input, std::ostream& output)
{
    char chunk[ChunkSize];
    for (;;) {
        input.read(chunk, static_cast<std::streamsize>(ChunkSize));
        // 5000 bytes of input give 4096, then 904, then 0, which ends the loop.
        std::streamsize n = input.gcount();
        CheckRead(input);
        if (n <= 0)
            break;
        output.write(chunk, n);
        if (!output)
            throw std::ios_base::failure("Error writing the stream");
    }
}

std::vector<std::uint8_t> IOUtils::ReadBytes(std::istream& input)
{
    std::ostringstream buffer;
    Copy(input, buffer);
    // The reference keeps the temporary string alive, and both iterators below must come from that
    // one string.
    const std::string& s = buffer.str();
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

std::string IOUtils::ReadText(std::istream& input, TextEncoding encoding)
{
    std::ostringstream buffer;
    Copy(input, buffer);
    return Encode(buffer.str(), encoding);
}

std::string IOUtils::ReadFileText(const std::string& path, TextEncoding encoding)
{
    std::ifstream file = OpenForReading(path);
    return ReadText(file, encoding);
}

std::vector<std::uint8_t> IOUtils::ReadFileBytes(const std::string& path)
{
    std::ifstream file = OpenForReading(path);
    return ReadBytes(file);
}

void IOUtils::WriteText(const std::string& text, std::ostream& output, TextEncoding encoding)
{
    std::string encoded = Encode(text, encoding);
    output.write(encoded.data(), static_cast<std::streamsize>(encoded.size()));
    CheckWrite(output);
}

void IOUtils::WriteFileText(const std::string& text, const std::string& path, TextEncoding encoding)
{
    std::ofstream file = OpenForWriting(path);
    WriteText(text, file, encoding);
}

void IOUtils::WriteBytes(const std::vector<std::uint8_t>& data, std::ostream& output)
{
    output.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
    CheckWrite(output);
}

void IOUtils::WriteFileBytes(const std::vector<std::uint8_t>& data, const std::string& path)
{
    std::ofstream file = OpenForWriting(path);
    WriteBytes(data, file);
}

} // namespace Game::Utils::IO
