#include "engine/audio/AudioFileInfo.h"

#include <algorithm>

namespace Engine {

namespace {
std::uint32_t U16(std::string_view d, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(d[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(d[at + 1])) << 8;
}
std::uint32_t U32(std::string_view d, std::size_t at)
{
    return U16(d, at) | U16(d, at + 2) << 16;
}
std::uint64_t U64(std::string_view d, std::size_t at)
{
    return static_cast<std::uint64_t>(U32(d, at)) | static_cast<std::uint64_t>(U32(d, at + 4)) << 32;
}
AudioFileInfo Fail(std::string why)
{
    AudioFileInfo info;
    info.error = std::move(why);
    return info;
}
} // namespace

AudioFileInfo AudioFileInfo::FromWav(std::string_view d)
{
    if (d.size() < 12 || d.substr(0, 4) != "RIFF" || d.substr(8, 4) != "WAVE")
        return Fail("not a RIFF/WAVE file");
    bool haveFormat = false;
    std::uint32_t blockAlign = 0;
    AudioFileInfo info;
    std::size_t at = 12;
    while (at + 8 <= d.size()) {
        std::string_view id = d.substr(at, 4);
        std::uint64_t size = U32(d, at + 4);
        std::size_t body = at + 8;
        std::uint64_t available = d.size() - body;
        if (id == "fmt ") {
            if (size < 16 || available < 16)
                return Fail("format chunk too short");
            std::uint32_t tag = U16(d, body);
            info.channels = static_cast<int>(U16(d, body + 2));
            info.frequency = static_cast<int>(U32(d, body + 4));
            blockAlign = U16(d, body + 12);
            if (tag != 1 && tag != 3 && tag != 0xFFFE)
                return Fail("unsupported sample encoding " + std::to_string(tag));
            if (info.channels <= 0 || info.frequency <= 0 || blockAlign == 0)
                return Fail("bad channel count, sample rate or block size");
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat)
                return Fail("data chunk before the format chunk");
            // Writers that stream leave the size unset: take what is there.
            std::uint64_t bytes = std::min(size, available);
            info.samples = static_cast<std::int64_t>(bytes / blockAlign);
            info.format = "wav";
            info.ok = true;
            return info;
        }
        at = body + static_cast<std::size_t>(std::min<std::uint64_t>(size + (size & 1), available));
        if (size > available)
            break;
    }
    return Fail(haveFormat ? "no data chunk" : "no format chunk");
}

AudioFileInfo AudioFileInfo::FromOgg(std::string_view d)
{
    AudioFileInfo info;
    bool haveHeader = false;
    bool haveSerial = false;
    std::uint32_t serial = 0;
    std::uint64_t preSkip = 0;
    std::int64_t lastGranule = -1;
    std::size_t at = 0;
    while (at + 27 <= d.size()) {
        if (d.substr(at, 4) != "OggS" || d[at + 4] != 0) {
            if (haveHeader)
                break; // trailing garbage: keep what the pages so far said
            return Fail("broken Ogg page at byte " + std::to_string(at));
        }
        std::int64_t granule = static_cast<std::int64_t>(U64(d, at + 6));
        std::uint32_t pageSerial = U32(d, at + 14);
        std::size_t segments = static_cast<unsigned char>(d[at + 26]);
        if (at + 27 + segments > d.size())
            break;
        std::size_t bodySize = 0;
        for (std::size_t i = 0; i < segments; ++i)
            bodySize += static_cast<unsigned char>(d[at + 27 + i]);
        std::size_t body = at + 27 + segments;
        if (body + bodySize > d.size())
            break;
        if (!haveSerial) {
            serial = pageSerial;
            haveSerial = true;
            std::string_view packet = d.substr(body, bodySize);
            if (packet.size() >= 16 && packet[0] == 1 && packet.substr(1, 6) == "vorbis") {
                info.format = "vorbis";
                info.channels = static_cast<unsigned char>(packet[11]);
                info.frequency = static_cast<int>(U32(packet, 12));
            } else if (packet.size() >= 19 && packet.substr(0, 8) == "OpusHead") {
                info.format = "opus";
                info.channels = static_cast<unsigned char>(packet[9]);
                preSkip = U16(packet, 10);
                info.frequency = 48000; // Opus positions count at 48 kHz
            } else {
                return Fail("the Ogg stream is neither Vorbis nor Opus");
            }
            if (info.channels <= 0 || info.frequency <= 0)
                return Fail("bad channel count or sample rate");
            haveHeader = true;
        } else if (pageSerial == serial && granule >= 0) {
            lastGranule = granule;
        }
        at = body + bodySize;
    }
    if (!haveHeader)
        return Fail("not an Ogg file");
    if (lastGranule < 0)
        return Fail("the Ogg stream has no audio pages");
    info.samples = std::max<std::int64_t>(0, lastGranule - static_cast<std::int64_t>(preSkip));
    info.ok = true;
    return info;
}

AudioFileInfo AudioFileInfo::FromBytes(std::string_view data)
{
    if (data.substr(0, 4) == "RIFF")
        return FromWav(data);
    if (data.substr(0, 4) == "OggS")
        return FromOgg(data);
    return Fail("unknown audio file type");
}

} // namespace Engine
