/*
 * Finds the format, channel count, sample rate and samples per channel of a sound file held in
 * memory. FromBytes picks the container by its first four bytes, the container's sizes are checked
 * against the bytes present, and only then does SDL, opusfile or vorbisfile open the data.
 * Failures come back as a result with an error text, and ok is set only at the end of a successful
 * path. The input is viewed, not copied, so it must stay alive during the call.
 */
#include "engine/audio/AudioFileInfo.h"

#include <SDL.h>
#include <opusfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace Engine {

namespace {

// ok keeps its default here, so a caller has to test it before using the other fields.
AudioFileInfo Fail(std::string why)
{
    AudioFileInfo info;
    info.error = std::move(why);
    return info;
}

std::uint32_t LittleEndian32(std::string_view d, std::size_t at)
{
    // The caller must make sure four bytes exist at this position. Going through unsigned char
    // prevents sign extension: the bytes 24 08 00 00 (hex) give 36 + 2048 = 2084.
    const auto* b = reinterpret_cast<const unsigned char*>(d.data() + at);
    return std::uint32_t{b[0]} | (std::uint32_t{b[1]} << 8) | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[3]} << 24);
}

// Every chunk a RIFF file declares must lie inside the file: the decoder takes memory for a chunk by its
// declared size. Empty when the sizes fit, else why not.
std::string CheckWavSizes(std::string_view d)
{
    // The length test comes first because the reads at offsets 4 and 8 rely on it.
    if (d.size() < 12 || d.substr(8, 4) != "WAVE")
        return "not a RIFF/WAVE file";
    // A size of 0xFFFFFFFF is a stream's "up to the end".
    const std::uint64_t riff = LittleEndian32(d, 4);
    // The declared size leaves out the 8 bytes of tag and size, so a 44-byte file declares 36. The
    // sum is made in 64 bits and cannot wrap. Extra bytes after the declared end are allowed.
    if (riff != 0xFFFFFFFF && riff + 8 > d.size())
        return "the file declares " + std::to_string(riff + 8) + " bytes but holds " + std::to_string(d.size());
    bool data = false;
    // Chunks start after the 12-byte header. Fewer than 8 bytes left at the end cannot hold a
    // chunk header and are ignored.
    for (std::size_t at = 12; at + 8 <= d.size();) {
        std::uint64_t size = LittleEndian32(d, at + 4);
        // Only the data chunk may leave its size open; on another chunk the same value fails the
        // bounds check below.
        if (size == 0xFFFFFFFF && d.substr(at, 4) == "data")
            size = d.size() - at - 8;
        if (at + 8 + size > d.size())
            return "the chunk '" + std::string(d.substr(at, 4)) + "' declares " + std::to_string(size) +
                   " bytes but the file holds " + std::to_string(d.size() - at - 8) + " after its header";
        data = data || d.substr(at, 4) == "data";
        // Chunks are padded to an even length: a size of 5 advances 8 + 5 + 1 = 14 bytes. If the
        // last chunk lacks its pad byte, the position lands one past the end and the loop stops.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    return data ? std::string() : "no data chunk";
}

// Every Ogg page must lie inside the file; a cut file ends inside its last page. Empty when they fit.
std::string CheckOggPages(std::string_view d)
{
    std::size_t at = 0;
    while (at < d.size()) {
        // Bytes after the last page that are no page at all are left to the decoder, as players do.
        if (d.substr(at, 4) != "OggS")
            return at > 0 ? std::string() : "no Ogg page at the start";
        // The fixed part of a page header is 27 bytes, and its last byte gives the number of
        // entries in the segment table that follows. Both parts must be present before the table
        // is summed.
        if (d.size() - at < 27)
            return "the Ogg page at byte " + std::to_string(at) + " is cut";
        const auto segments = static_cast<unsigned char>(d[at + 26]);
        if (d.size() - at < 27u + segments)
            return "the Ogg page at byte " + std::to_string(at) + " is cut";
        // The body length is the sum of the table's entries. Two entries of 255 and 45 give a body
        // of 300 and a page of 27 + 2 + 300 = 329 bytes.
        std::size_t body = 0;
        for (unsigned i = 0; i < segments; ++i)
            body += static_cast<unsigned char>(d[at + 27 + i]);
        const std::size_t page = 27 + segments + body;
        if (d.size() - at < page)
            return "the Ogg page at byte " + std::to_string(at) + " declares " + std::to_string(page) +
                   " bytes but the file holds " + std::to_string(d.size() - at);
        at += page;
    }
    return std::string();
}

// A compressed packet takes at least two bytes (its segment byte and one of data) and decodes to at most
// 5760 samples a channel (Opus; Vorbis 4096), so a stream that claims more than 4096 a byte is refused.
bool PlausibleLength(std::int64_t samples, std::size_t bytes)
{
    // For example, 1000 bytes may claim up to 4,096,000 samples, about 85 s at 48 kHz.
    return samples <= static_cast<std::int64_t>(bytes) * 4096;
}

// libvorbisfile reads through callbacks: a cursor over the bytes in memory.
struct Memory
{
    std::string_view data;
    // Stays between 0 and data.size(): Read clamps and Seek refuses, so the subtraction in Read
    // cannot wrap.
    std::size_t at = 0;
};

// Follows fread: the result counts items, not bytes, and 0 means the end. A size of 0 is answered
// with 0 instead of dividing by it.
std::size_t Read(void* out, std::size_t size, std::size_t count, void* source)
{
    auto* m = static_cast<Memory*>(source);
    const std::size_t want = size * count, n = std::min(want, m->data.size() - m->at);
    if (n > 0)
        std::memcpy(out, m->data.data() + m->at, n);
    m->at += n;
    return size > 0 ? n / size : 0;
}

int Seek(void* source, ogg_int64_t offset, int whence)
{
    auto* m = static_cast<Memory*>(source);
    const auto size = static_cast<ogg_int64_t>(m->data.size());
    ogg_int64_t to = whence == SEEK_SET   ? offset
                     : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m->at) + offset
                                          : size + offset;
    // The position just past the last byte is valid, as vorbisfile seeks to the end to learn the
    // length. A refused seek leaves the cursor where it was.
    if (to < 0 || to > size)
        return -1;
    m->at = static_cast<std::size_t>(to);
    return 0;
}

long Tell(void* source)
{
    return static_cast<long>(static_cast<Memory*>(source)->at);
}

const char* VorbisError(int code)
{
    // Takes codes from opening as well as negative totals; unlisted ones get the general text.
    switch (code) {
    case OV_EREAD:
        return "read error";
    case OV_ENOTVORBIS:
        return "not Vorbis data";
    case OV_EVERSION:
        return "Vorbis version mismatch";
    case OV_EBADHEADER:
        return "bad Vorbis header";
    case OV_EFAULT:
        return "decoder fault";
    default:
        return "unreadable Vorbis stream";
    }
}

const char* OpusError(int code)
{
    switch (code) {
    case OP_EREAD:
        return "read error";
    case OP_ENOTFORMAT:
        return "not Opus data";
    case OP_EVERSION:
        return "Opus version mismatch";
    case OP_EBADHEADER:
        return "bad Opus header";
    case OP_EBADLINK:
    case OP_EBADTIMESTAMP:
        return "broken Ogg stream";
    default:
        return "unreadable Opus stream";
    }
}

AudioFileInfo FromOpus(std::string_view d)
{
    int code = 0;
    OggOpusFile* f = op_open_memory(reinterpret_cast<const unsigned char*>(d.data()), d.size(), &code);
    if (!f)
        return Fail(std::string("Ogg Opus: ") + OpusError(code));
    AudioFileInfo info;
    info.format = "opus";
    // Channels and total are both asked of link 0, so for a chained file they describe its first
    // stream.
    info.channels = op_channel_count(f, 0);
    info.frequency = 48000; // Opus always decodes at 48 kHz
    const ogg_int64_t total = op_pcm_total(f, 0);
    // Freed before the checks, so none of the returns below has to do it.
    op_free(f);
    if (total < 0)
        return Fail(std::string("Ogg Opus: ") + OpusError(static_cast<int>(total)));
    if (info.channels <= 0)
        return Fail("Ogg Opus: bad channel count");
    if (!PlausibleLength(total, d.size()))
        return Fail("Ogg Opus: the stream declares " + std::to_string(total) + " samples, more than " +
                    std::to_string(d.size()) + " bytes can hold");
    info.samples = total;
    info.ok = true;
    return info;
}

AudioFileInfo FromVorbis(std::string_view d)
{
    Memory m{d};
    OggVorbis_File f;
    // There is no close callback because the cursor is a local with nothing to release.
    const ov_callbacks callbacks{&Read, &Seek, nullptr, &Tell};
    if (int code = ov_open_callbacks(&m, &f, nullptr, 0, callbacks); code != 0)
        return Fail(std::string("Ogg Vorbis: ") + VorbisError(code));
    AudioFileInfo info;
    info.format = "vorbis";
    const vorbis_info* vi = ov_info(&f, 0);
    // The info belongs to the open file, so its values are copied before ov_clear releases it.
    info.channels = vi ? vi->channels : 0;
    info.frequency = vi ? static_cast<int>(vi->rate) : 0;
    const ogg_int64_t total = ov_pcm_total(&f, 0);
    ov_clear(&f);
    if (info.channels <= 0 || info.frequency <= 0)
        return Fail("Ogg Vorbis: bad channel count or sample rate");
    if (total < 0)
        return Fail(std::string("Ogg Vorbis: ") + VorbisError(static_cast<int>(total)));
    if (!PlausibleLength(total, d.size()))
        return Fail("Ogg Vorbis: the stream declares " + std::to_string(total) + " samples, more than " +
                    std::to_string(d.size()) + " bytes can hold");
    info.samples = total;
    info.ok = true;
    return info;
}

} // namespace

AudioFileInfo AudioFileInfo::FromWav(std::string_view d)
{
    // This must come before SDL_LoadWAV_RW, which allocates by the sizes the file declares.
    if (std::string why = CheckWavSizes(d); !why.empty())
        return Fail("WAV: " + why);
    // SDL takes the size as an int, so it is capped at INT32_MAX.
    SDL_RWops* rw = SDL_RWFromConstMem(d.data(), static_cast<int>(std::min<std::size_t>(d.size(), INT32_MAX)));
    if (!rw)
        return Fail(std::string("WAV: ") + SDL_GetError());
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    // The argument 1 makes SDL close rw on success and failure alike, so it is not closed here.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &bytes))
        return Fail(std::string("WAV: ") + SDL_GetError());
    // Only the decoded byte count is needed, so the samples are released at once.
    SDL_FreeWAV(buffer);
    // One frame is a sample for each channel: 16-bit stereo takes 16 / 8 * 2 = 4 bytes, so 176400
    // bytes are 44100 samples. The check below also guards the division by it.
    const int frame = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
    if (frame <= 0 || spec.freq <= 0)
        return Fail("WAV: bad channel count or sample rate");
    AudioFileInfo info;
    info.format = "wav";
    info.channels = spec.channels;
    info.frequency = spec.freq;
    info.samples = bytes / static_cast<Uint32>(frame);
    info.ok = true;
    return info;
}

AudioFileInfo AudioFileInfo::FromOgg(std::string_view d)
{
    if (std::string why = CheckOggPages(d); !why.empty())
        return Fail("Ogg: " + why);
    // op_test gives 0 when the stream starts as Opus. Everything else is tried as Vorbis, so
    // another codec in Ogg ends with a Vorbis error.
    if (op_test(nullptr, reinterpret_cast<const unsigned char*>(d.data()), d.size()) == 0)
        return FromOpus(d);
    return FromVorbis(d);
}

AudioFileInfo AudioFileInfo::FromBytes(std::string_view data)
{
    // Input shorter than four bytes, even empty, gives a shorter piece that matches neither tag
    // and ends in the error below.
    if (data.substr(0, 4) == "RIFF")
        return FromWav(data);
    if (data.substr(0, 4) == "OggS")
        return FromOgg(data);
    return Fail("unknown audio file type");
}

} // namespace Engine
