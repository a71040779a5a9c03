/*
 * Appends little-endian integers to strings and builds whole audio files out of them, so tests
 * need no files on disk. Wav and OggVorbis write their headers field by field. OggVorbis wraps
 * every packet in a page of its own through OggPage, and its packet bodies are filler, fit for
 * reading headers and granule positions but not for decoding. OggEncoded instead hands libsndfile
 * a set of callbacks that share one in-memory Sink, and returns the bytes once the encoder is
 * closed.
 */
#pragma once
// Builds small audio files in memory for the reader tests: WAV by hand, Ogg Vorbis and Opus through
// libsndfile's encoders (real streams the decoders accept), and hand-made Ogg pages for broken ones.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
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
    // The derived fields follow from the arguments: mono 16-bit at 44100 Hz gives 44100 * 1 * 16 /
    // 8 = 88200 bytes a second and 1 * 16 / 8 = 2 bytes a frame.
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
    // A negative dataSizeField means the true size. Only this field can lie: the zero samples
    // below still number dataBytes, and the RIFF size is taken from the real body.
    Put32(body, dataSizeField >= 0 ? static_cast<std::uint32_t>(dataSizeField) : dataBytes);
    body += std::string(dataBytes, '\0');
    std::string file = "RIFF";
    Put32(file, static_cast<std::uint32_t>(body.size()));
    return file + body;
}

// One page holding one whole packet. The segment count is a single byte, so the packet may have at
// most 254 * 255 + 254 = 65024 bytes.
inline std::string OggPage(std::uint32_t serial, std::uint32_t seq, std::int64_t granule, const std::string& packet)
{
    std::string p = "OggS";
    p += '\0';
    // Flag 2 marks the first page of a stream; no page gets the end-of-stream flag.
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
    // A value below 255 ends the packet, so it is written even when it is 0: 600 bytes give 255,
    // 255, 90, and exactly 255 bytes give 255, 0.
    lacing.push_back(static_cast<unsigned char>(left));
    p += static_cast<char>(lacing.size());
    for (unsigned char l : lacing)
        p += static_cast<char>(l);
    return p + packet;
}

// The 30-byte Vorbis identification packet. The byte 0xB8 holds the two block sizes as powers of
// two, 2^8 = 256 and 2^11 = 2048, and the last byte is the framing bit.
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

namespace detail {
struct Sink
{
    std::string bytes;
    sf_count_t at = 0;
};
inline sf_count_t Length(void* u)
{
    return static_cast<sf_count_t>(static_cast<Sink*>(u)->bytes.size());
}
inline sf_count_t Seek(sf_count_t offset, int whence, void* u)
{
    auto* s = static_cast<Sink*>(u);
    // The position is not clamped, so it may lie past the end; Read then returns 0 and Write grows
    // the buffer up to it.
    s->at = whence == SEEK_SET ? offset : whence == SEEK_CUR ? s->at + offset : Length(u) + offset;
    return s->at;
}
inline sf_count_t Read(void* out, sf_count_t n, void* u)
{
    auto* s = static_cast<Sink*>(u);
    sf_count_t left = std::max<sf_count_t>(0, Length(u) - s->at), k = std::min(n, left);
    std::memcpy(out, s->bytes.data() + s->at, static_cast<std::size_t>(k));
    s->at += k;
    return k;
}
inline sf_count_t Write(const void* in, sf_count_t n, void* u)
{
    auto* s = static_cast<Sink*>(u);
    // Grows the buffer but never shrinks it, so writing over earlier bytes after a seek back keeps
    // what follows them.
    if (static_cast<sf_count_t>(s->bytes.size()) < s->at + n)
        s->bytes.resize(static_cast<std::size_t>(s->at + n));
    std::memcpy(s->bytes.data() + s->at, in, static_cast<std::size_t>(n));
    s->at += n;
    return n;
}
inline sf_count_t Tell(void* u)
{
    return static_cast<Sink*>(u)->at;
}
} // namespace detail

// A 440 Hz tone of the given frames encoded as Ogg Vorbis (opus = false) or Ogg Opus; empty when the
// encoder refuses.
inline std::string OggEncoded(bool opus, int channels, int rate, int frames)
{
    detail::Sink sink;
    // The order is fixed by the fields of SF_VIRTUAL_IO: length, seek, read, write, tell.
    SF_VIRTUAL_IO io{&detail::Length, &detail::Seek, &detail::Read, &detail::Write, &detail::Tell};
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = rate;
    info.format = SF_FORMAT_OGG | (opus ? SF_FORMAT_OPUS : SF_FORMAT_VORBIS);
    SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &sink);
    if (!f)
        return {};
    std::vector<float> pcm(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    // The samples are interleaved, and the integer division turns the sample index into a frame
    // number: in stereo, samples 6 and 7 both belong to frame 3 and get the same value.
    for (std::size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(i / static_cast<std::size_t>(channels)) /
                                 static_cast<float>(rate));
    sf_writef_float(f, pcm.data(), frames);
    // Closing writes out what the encoder still holds, so the bytes are complete only after it.
    sf_close(f);
    return sink.bytes;
}

} // namespace AudioTestFiles
