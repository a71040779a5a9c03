/*
 * Checks that audio files held in memory are recognised and measured, and that damaged or foreign
 * data gives an error instead. One table pairs generated WAV, Vorbis and Opus bytes with the
 * expected format, channels, rate and length, or with a part of the error text. Helpers rewrite
 * the final page of an Ogg stream so that it declares a false length but still passes its
 * checksum. A second test cuts valid files at many points and requires either a usable result or
 * an error text each time.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioFileInfo.h"
#include "tests/engine/audio/AudioTestFiles.h"

using Engine::AudioFileInfo;
using namespace AudioTestFiles;

namespace {

// One row of the table. The format fields count when ok is true and the error text when it is
// false, so the rows leave the other side empty or zero. The length is in seconds.
struct ReadCase
{
    const char* name;
    std::string bytes;
    bool ok;
    const char* format;
    int channels;
    int frequency;
    float length;
    const char* error; // part of the error text when !ok
};

// Ogg's page checksum (polynomial 0x04C11DB7, not reflected), so that a changed page still reads.
std::uint32_t OggCrc(std::string_view page)
{
    std::uint32_t crc = 0;
    for (unsigned char byte : page) {
        // Each byte enters at the top of the register and is shifted out to the left, one bit at a
        // time. The polynomial is applied whenever a set bit leaves the top.
        crc ^= std::uint32_t{byte} << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    // The register starts at zero and is returned as it is, with no final inversion. Many common
    // CRC-32 routines do both differently and would give checksums that an Ogg reader rejects.
    return crc;
}

// The file with its last page's granule position (the stream's length in samples) set to granule.
std::string WithLastGranule(std::string file, std::int64_t granule)
{
    // The last "OggS" marks the start of the last page. The checksum below covers everything from
    // there to the end of the string, so the file must end with that page and have nothing after
    // it.
    const std::size_t at = file.rfind("OggS");
    // The position is stored in eight bytes, lowest first, from offset 6 of the page. For 2^40 the
    // byte at offset 11 becomes 1 and the other seven become 0.
    for (int i = 0; i < 8; ++i)
        file[at + 6 + i] = static_cast<char>((static_cast<std::uint64_t>(granule) >> (8 * i)) & 0xFF);
    // The checksum is defined over the page with its own four bytes set to zero, so they must be
    // cleared before it is computed. Otherwise the old checksum would be counted in.
    for (int i = 0; i < 4; ++i)
        file[at + 22 + i] = '\0';
    const std::uint32_t crc = OggCrc(std::string_view(file).substr(at));
    for (int i = 0; i < 4; ++i)
        file[at + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
    return file;
}

std::vector<ReadCase> Cases()
{
    // The last argument is the size of the sample data in bytes: 16000 bytes of mono 16-bit sound
    // are 8000 samples, or 1 s at 8000 Hz. With the 44 bytes of headers the file has 16044 bytes,
    // and cutting 8000 leaves the 8044 that the expected message names.
    std::string truncatedWav = Wav(1, 8000, 16, 16000);
    truncatedWav.resize(truncatedWav.size() - 8000);
    // These take a length in samples: 110250 at 44100 Hz is 2.5 s and 48000 at 48000 Hz is 1 s.
    const std::string vorbis = OggEncoded(false, 2, 44100, 110250);
    const std::string opus = OggEncoded(true, 1, 48000, 48000);
    // The first page alone: headers and no audio.
    const std::string headerOnly = vorbis.substr(0, vorbis.find("OggS", 4));
    // The header-only file is cut at the second "OggS"; searching from byte 4 skips the one at the
    // start. A declared size of 0xFFFFFFFF stands for an unknown length, so 500 bytes at 1000 Hz
    // give 0.5 s, whereas a size of 2600000000 in a 53-byte file is an error. Opus is reported at
    // 48000 Hz even for a 24000 Hz source. The RIFF text has an explicit length of 12 because it
    // contains zero bytes.
    return {
        {"mono 16-bit wav", Wav(1, 8000, 16, 16000), true, "wav", 1, 8000, 1.0f, ""},
        {"stereo 8-bit wav", Wav(2, 22050, 8, 22050), true, "wav", 2, 22050, 0.5f, ""},
        {"wav with odd LIST chunk", Wav(1, 1000, 16, 4000, true), true, "wav", 1, 1000, 2.0f, ""},
        {"truncated wav", truncatedWav, false, "", 0, 0, 0, "WAV: the file declares 16044 bytes but holds 8044"},
        {"53-byte wav declaring 2.6 GB", Wav(1, 8000, 16, 9, false, 2600000000), false, "", 0, 0, 0,
         "declares 2600000000 bytes"},
        {"streamed wav with no size", Wav(1, 1000, 8, 500, false, 0xFFFFFFFF), true, "wav", 1, 1000, 0.5f, ""},
        {"vorbis", vorbis, true, "vorbis", 2, 44100, 2.5f, ""},
        {"vorbis with trailing garbage", vorbis + "junk that is no page at all.........", true, "vorbis", 2, 44100,
         2.5f, ""},
        {"opus decodes at 48 kHz", opus, true, "opus", 1, 48000, 1.0f, ""},
        {"cut vorbis", vorbis.substr(0, vorbis.size() - 10), false, "", 0, 0, 0, "Ogg: the Ogg page at byte"},
        {"cut opus", opus.substr(0, opus.size() - 10), false, "", 0, 0, 0, "Ogg: the Ogg page at byte"},
        {"vorbis declaring 2^40 samples", WithLastGranule(vorbis, std::int64_t{1} << 40), false, "", 0, 0, 0,
         "Ogg Vorbis: the stream declares 1099511627776 samples"},
        {"opus declaring 2^40 samples", WithLastGranule(opus, std::int64_t{1} << 40), false, "", 0, 0, 0,
         "Ogg Opus: the stream declares"},
        {"opus from a 24 kHz source", OggEncoded(true, 2, 24000, 12000), true, "opus", 2, 48000, 0.5f, ""},
        {"empty", "", false, "", 0, 0, 0, "unknown"},
        {"text file", "TID_A;hello", false, "", 0, 0, 0, "unknown"},
        {"RIFF but not WAVE", std::string("RIFF\x04\0\0\0AVI ", 12), false, "", 0, 0, 0, "WAV: "},
        {"wav without data", Wav(1, 8000, 16, 0).substr(0, 36), false, "", 0, 0, 0, "WAV: "},
        {"wav with zero channels", Wav(0, 8000, 16, 100), false, "", 0, 0, 0, "WAV: "},
        {"ogg header only", headerOnly, false, "", 0, 0, 0, "Ogg Vorbis: "},
        {"ogg of another codec", OggPage(1, 0, 0, "\x80theora" + std::string(40, 't')), false, "", 0, 0, 0,
         "not Vorbis data"},
        {"vorbis headers that are not", OggVorbis(1, 8000, {100}), false, "", 0, 0, 0, "Ogg Vorbis: "},
        {"broken first page", std::string("OggS\x01") + std::string(40, '\0'), false, "", 0, 0, 0, "Ogg Vorbis: "},
    };
}

} // namespace

TEST(AudioFileInfoTest, TheDecodersGiveLengthsAndRejectWhatTheyCannotRead)
{
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        AudioFileInfo info = AudioFileInfo::FromBytes(c.bytes);
        // A wrong verdict ends the test here, since the fields checked below mean nothing for it.
        // The logged error then tells why a good file was refused.
        ASSERT_EQ(info.ok, c.ok) << info.error;
        if (c.ok) {
            EXPECT_EQ(info.format, c.format);
            EXPECT_EQ(info.channels, c.channels);
            EXPECT_EQ(info.frequency, c.frequency);
            EXPECT_NEAR(info.length(), c.length, 1e-3f);
        } else {
            EXPECT_NE(info.error.find(c.error), std::string::npos) << info.error;
        }
    }
}

TEST(AudioFileInfoTest, SurvivesEveryTruncation)
{
    // Cutting a valid file anywhere gives a result or an error, never a read past the end
    // (the sanitizers watch this).
    for (const std::string& file :
         {Wav(2, 8000, 16, 320, true), OggEncoded(false, 2, 8000, 4000), OggEncoded(true, 1, 48000, 4800)}) {
        ASSERT_FALSE(file.empty());
        // The step grows with the position: every length up to 64 bytes is tried, where the
        // headers begin, then every second one, and around 6400 bytes every 101st. This keeps the
        // run short while still cutting at many places in the audio data.
        for (std::size_t n = 0; n <= file.size(); n += 1 + n / 64) {
            AudioFileInfo info = AudioFileInfo::FromBytes(std::string_view(file).substr(0, n));
            // A cut file may still be readable, so success is allowed as long as the sample count
            // is not negative. A failure must explain itself.
            if (info.ok)
                EXPECT_GE(info.samples, 0);
            else
                EXPECT_FALSE(info.error.empty());
        }
    }
}
