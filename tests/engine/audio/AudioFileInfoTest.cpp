#include <gtest/gtest.h>

#include "engine/audio/AudioFileInfo.h"
#include "tests/engine/audio/AudioTestFiles.h"

using Engine::AudioFileInfo;
using namespace AudioTestFiles;

namespace {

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

std::string OpusFile(std::uint16_t preSkip, std::int64_t lastGranule)
{
    std::string head = "OpusHead";
    head += '\1';
    head += '\2';
    Put16(head, preSkip);
    Put32(head, 44100);
    Put16(head, 0);
    head += '\0';
    std::string file = OggPage(3, 0, 0, head);
    file += OggPage(3, 1, 0, "OpusTags" + std::string(8, '\0'));
    file += OggPage(3, 2, lastGranule, std::string(30, 'x'));
    return file;
}

std::string TwoStreams()
{
    // A second logical stream's pages must not lengthen the first.
    std::string file = OggVorbis(1, 8000, {8000});
    file += OggPage(99, 5, 800000, std::string(10, 'z'));
    return file;
}

std::vector<ReadCase> Cases()
{
    std::string truncatedWav = Wav(1, 8000, 16, 16000);
    truncatedWav.resize(truncatedWav.size() - 8000);
    std::string garbageTail = OggVorbis(2, 48000, {48000, 96000}) + "junk that is no page at all.........";
    return {
        {"mono 16-bit wav", Wav(1, 8000, 16, 16000), true, "wav", 1, 8000, 1.0f, ""},
        {"stereo 8-bit wav with a padded extra chunk", Wav(2, 22050, 8, 22050), true, "wav", 2, 22050, 0.5f, ""},
        {"wav with odd LIST chunk", Wav(1, 1000, 16, 4000, true), true, "wav", 1, 1000, 2.0f, ""},
        {"streamed wav with no size", Wav(1, 1000, 8, 500, false, 0xFFFFFFFF), true, "wav", 1, 1000, 0.5f, ""},
        {"truncated wav takes what is there", truncatedWav, true, "wav", 1, 8000, 0.5f, ""},
        {"vorbis", OggVorbis(2, 44100, {44100, 88200, 110250}), true, "vorbis", 2, 44100, 2.5f, ""},
        {"vorbis with trailing garbage", garbageTail, true, "vorbis", 2, 48000, 2.0f, ""},
        {"vorbis page with unset granule", OggVorbis(1, 1000, {1500, -1}), true, "vorbis", 1, 1000, 1.5f, ""},
        {"second stream ignored", TwoStreams(), true, "vorbis", 1, 8000, 1.0f, ""},
        {"opus counts at 48 kHz less pre-skip", OpusFile(312, 48312), true, "opus", 2, 48000, 1.0f, ""},
        {"empty", "", false, "", 0, 0, 0, "unknown"},
        {"text file", "TID_A;hello", false, "", 0, 0, 0, "unknown"},
        {"RIFF but not WAVE", std::string("RIFF\x04\0\0\0AVI ", 12), false, "", 0, 0, 0, "not a RIFF/WAVE"},
        {"wav without data", Wav(1, 8000, 16, 0).substr(0, 36), false, "", 0, 0, 0, "no data chunk"},
        {"wav with zero channels", Wav(0, 8000, 16, 100), false, "", 0, 0, 0, "bad channel"},
        {"ogg header only", OggPage(1, 0, 0, VorbisId(1, 8000)), false, "", 0, 0, 0, "no audio pages"},
        {"ogg of another codec", OggPage(1, 0, 0, "\x80theora" + std::string(40, 't')), false, "", 0, 0, 0,
         "neither Vorbis nor Opus"},
        {"ogg with zero rate", OggVorbis(1, 0, {100}), false, "", 0, 0, 0, "sample rate"},
        {"broken first page", std::string("OggS\x01") + std::string(40, '\0'), false, "", 0, 0, 0, "broken Ogg page"},
    };
}

} // namespace

TEST(AudioFileInfoTest, ReadsLengthsAndRejectsWhatItCannotRead)
{
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.name);
        AudioFileInfo info = AudioFileInfo::FromBytes(c.bytes);
        ASSERT_EQ(info.ok, c.ok) << info.error;
        if (c.ok) {
            EXPECT_EQ(info.format, c.format);
            EXPECT_EQ(info.channels, c.channels);
            EXPECT_EQ(info.frequency, c.frequency);
            EXPECT_NEAR(info.length(), c.length, 1e-4f);
        } else {
            EXPECT_NE(info.error.find(c.error), std::string::npos) << info.error;
        }
    }
}

TEST(AudioFileInfoTest, SurvivesEveryTruncation)
{
    // Cutting a valid file anywhere gives a result or an error, never a read past the end
    // (the sanitizers watch this).
    for (const std::string& file : {Wav(2, 8000, 16, 320, true), OggVorbis(2, 8000, {4000, 8000})}) {
        for (std::size_t n = 0; n <= file.size(); ++n) {
            AudioFileInfo info = AudioFileInfo::FromBytes(std::string_view(file).substr(0, n));
            if (info.ok)
                EXPECT_GE(info.samples, 0);
            else
                EXPECT_FALSE(info.error.empty());
        }
    }
}
