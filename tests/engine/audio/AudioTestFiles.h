#pragma once
// Builds small audio files in memory for the reader tests.
#include <cstdint>
#include <string>
#include <vector>

namespace AudioTestFiles {

inline void Put16(std::string& s, std::uint32_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, std::uint32_t v)
{
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
inline void Put64(std::string& s, std::uint64_t v)
{
    Put32(s, static_cast<std::uint32_t>(v));
    Put32(s, static_cast<std::uint32_t>(v >> 32));
}

// A PCM WAV file; dataSizeField lets a test write a size that lies.
inline std::string Wav(int channels, int rate, int bits, std::uint32_t dataBytes, bool extraChunk = false,
                       std::int64_t dataSizeField = -1)
{
    std::string fmt;
    Put16(fmt, 1);
    Put16(fmt, static_cast<std::uint32_t>(channels));
    Put32(fmt, static_cast<std::uint32_t>(rate));
    Put32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(fmt, static_cast<std::uint32_t>(channels * bits / 8));
    Put16(fmt, static_cast<std::uint32_t>(bits));
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, static_cast<std::uint32_t>(fmt.size()));
    body += fmt;
    if (extraChunk) {
        body += "LIST";
        Put32(body, 3); // odd size: padded to 4
        body += std::string("abc") + '\0';
    }
    body += "data";
    Put32(body, dataSizeField >= 0 ? static_cast<std::uint32_t>(dataSizeField) : dataBytes);
    body += std::string(dataBytes, '\0');
    std::string file = "RIFF";
    Put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

inline std::string OggPage(std::uint32_t serial, std::uint32_t seq, std::int64_t granule, const std::string& packet)
{
    std::string p = "OggS";
    p += '\0';
    p += static_cast<char>(seq == 0 ? 2 : 0);
    Put64(p, static_cast<std::uint64_t>(granule));
    Put32(p, serial);
    Put32(p, seq);
    Put32(p, 0); // checksum is not checked
    std::vector<unsigned char> lacing;
    std::size_t left = packet.size();
    while (left >= 255) {
        lacing.push_back(255);
        left -= 255;
    }
    lacing.push_back(static_cast<unsigned char>(left));
    p += static_cast<char>(lacing.size());
    for (unsigned char l : lacing)
        p += static_cast<char>(l);
    return p + packet;
}

inline std::string VorbisId(int channels, int rate)
{
    std::string id;
    id += '\1';
    id += "vorbis";
    Put32(id, 0);
    id += static_cast<char>(channels);
    Put32(id, static_cast<std::uint32_t>(rate));
    Put32(id, 0);
    Put32(id, 128000);
    Put32(id, 0);
    id += static_cast<char>(0xB8);
    id += '\1';
    return id;
}

// An Ogg Vorbis file whose audio pages end at the given granule positions.
inline std::string OggVorbis(int channels, int rate, const std::vector<std::int64_t>& granules)
{
    std::string file = OggPage(7, 0, 0, VorbisId(channels, rate));
    file += OggPage(7, 1, 0, std::string("\3vorbis") + std::string(20, 'c'));
    std::uint32_t seq = 2;
    for (auto g : granules)
        file += OggPage(7, seq++, g, std::string(40, 'a'));
    return file;
}

} // namespace AudioTestFiles
