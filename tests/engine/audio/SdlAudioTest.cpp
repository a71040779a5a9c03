// Sound output through SDL2_mixer on SDL's disk driver: the samples written are those of the clip at
// the source's volume through its mixer group, at its pitch and placement, and the engine's clock ends
// the clip.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/SdlAudio.h"
#include "engine/render/Camera.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class SdlAudioTest : public Testing::HeadlessTest
{
protected:
    // The environment outlives the test, so both variables are cleared for the next one. Audio
    // stops first, while the engine state set up by the base fixture is still there.
    void TearDown() override
    {
        SdlAudio::Stop();
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        HeadlessTest::TearDown();
    }

    // A mono 16-bit sine of the given amplitude (0..1) under <data>/AudioClips/<name>.wav.
    void WriteSine(const std::string& name, float seconds, float amplitude)
    {
        const int rate = 44100;
        auto frames = static_cast<std::uint32_t>(seconds * rate);
        std::string file = AudioTestFiles::Wav(1, rate, 16, frames * 2);
        // Drops the silent samples but keeps the header, whose sizes stay right because the loop
        // appends exactly as many bytes again.
        file.resize(file.size() - frames * 2);
        for (std::uint32_t i = 0; i < frames; ++i) {
            // The product is a double from its first factor on, so the index cannot overflow an
            // integer. The cast to unsigned below keeps the bits of negative samples.
            auto v = static_cast<std::int16_t>(std::lround(amplitude * 32767.0f * std::sin(2 * M_PI * 440 * i / rate)));
            AudioTestFiles::Put16(file, static_cast<std::uint16_t>(v));
        }
        fs::create_directories(fs::path(dataPath()) / "AudioClips");
        std::ofstream(fs::path(dataPath()) / "AudioClips" / (name + ".wav"), std::ios::binary) << file;
    }

    // Runs frames at the pace of the wall clock.
    void RunFor(float seconds)
    {
        // Each tick gets the time measured since the last one rather than the nominal 10 ms, so
        // late wake-ups do not make the engine's clock fall behind the device.
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count() < seconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            auto now = std::chrono::steady_clock::now();
            Application::Tick(std::chrono::duration<float>(now - last).count());
            last = now;
        }
    }

    // The peak of the 16-bit samples written to the disk driver's file.
    static int Peak(const std::string& file, std::size_t& nonZero)
    {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        int peak = 0;
        nonZero = 0;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            // Low byte first. Without the casts to unsigned, a low byte of 0x80 or more would be
            // sign-extended and overwrite the high byte.
            auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                               static_cast<std::uint8_t>(bytes[i + 1]) << 8);
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            // Counts single samples, not frames: a stereo frame with sound on both sides adds two.
            nonZero += v != 0;
        }
        return peak;
    }
};

// The interleaved stereo 16-bit samples the disk driver wrote.
std::vector<std::int16_t> Samples(const std::string& file)
{
    // An odd last byte is dropped by the halving, and a file that cannot be opened gives an empty
    // list.
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> out(bytes.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                           static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    return out;
}

// What can be measured from a recording; everything stays 0 when it is silent.
struct Heard
{
    int peakLeft = 0, peakRight = 0;
    double seconds = 0;   // from the first to the last sound
    double frequency = 0; // from the left channel's rising zero crossings
};

// Indexes count samples of both channels, so a distance is halved before it is divided by the
// rate: 88200 samples are 44100 frames, or one second.
Heard Listen(const std::vector<std::int16_t>& s, int rate = 44100)
{
    Heard h;
    // A first equal to the size means that no sound was found.
    std::size_t first = s.size(), last = 0, rising = 0, firstRise = 0, lastRise = 0;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        h.peakLeft = std::max(h.peakLeft, std::abs(static_cast<int>(s[i])));
        h.peakRight = std::max(h.peakRight, std::abs(static_cast<int>(s[i + 1])));
        if (s[i] != 0 || s[i + 1] != 0) {
            first = std::min(first, i);
            last = i;
        }
        // Only a step from below zero counts, so the start of the tone out of silence is no
        // crossing.
        if (i >= 2 && s[i - 2] < 0 && s[i] >= 0) {
            if (rising++ == 0)
                firstRise = i;
            lastRise = i;
        }
    }
    if (first < s.size())
        h.seconds = static_cast<double>(last - first) / 2 / rate;
    // Crossings enclose one period fewer than their number: three of them span two periods. With
    // fewer than two there is no span to divide by, and the frequency stays 0.
    if (rising > 1)
        h.frequency = static_cast<double>(rising - 1) / (static_cast<double>(lastRise - firstRise) / 2 / rate);
    return h;
}

TEST_F(SdlAudioTest, PlaysAGeneratedClipAtItsGroupVolumeOnTheDiskDriver)
{
    const std::string out = (fs::path(dataPath()) / "out.raw").string();
    // SDL looks at these variables when it opens the audio output, so they must be set before
    // Start.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    std::string why;
    ASSERT_TRUE(SdlAudio::Start(false, &why)) << why;
    ASSERT_EQ(SdlAudio::driverName(), "disk");

    WriteSine("Tone", 0.3f, 0.5f);
    Resources::SetRoot(dataPath());
    auto clip = AudioClip::LoadFromResources("AudioClips/Tone");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length(), 0.3f, 0.001f);
    auto mixer = AudioMixer::Create("Main");
    auto fx = mixer->AddGroup("Fx");
    ASSERT_TRUE(mixer->ExposeVolume("fxVolume", fx));
    // Decibels to amplitude: 10^(-6.0206 / 20) = 0.5.
    mixer->SetFloat("fxVolume", -6.0206f); // half the amplitude
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetOutputAudioMixerGroup(fx);
    source->Play();
    // Twice the length of the clip, which leaves room for it to end and for the device to write it
    // out.
    RunFor(0.6f);
    // The engine's clock has ended the clip; the device played it.
    EXPECT_FALSE(source->isPlaying());
    // Stopped before the file is read, so that the device is no longer writing to it.
    SdlAudio::Stop();
    std::size_t nonZero = 0;
    int peak = Peak(out, nonZero);
    // 0.5 x 0.5 of full scale, within what resampling and rounding change.
    EXPECT_NEAR(peak, 8192, 700);
    // About 0.3 s of stereo sound (the rest is silence).
    EXPECT_GT(nonZero, 44100u * 2u / 5u);
    // 0.3 s * 44100 * 2 channels = 26460 samples, between the bounds of 17640 and 44100. Samples
    // that fall on zero are not counted, hence the wide margin.
    EXPECT_LT(nonZero, 44100u * 2u / 2u);
}

TEST_F(SdlAudioTest, PitchResamplesAndSpatialBlendPansAndAttenuatesFromTheMainCamera)
{
    const std::string out = (fs::path(dataPath()) / "out.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    std::string why;
    ASSERT_TRUE(SdlAudio::Start(false, &why)) << why;
    WriteSine("Tone", 0.4f, 0.5f);
    Resources::SetRoot(dataPath());
    auto clip = AudioClip::LoadFromResources("AudioClips/Tone");
    ASSERT_TRUE(clip);
    // The listener: distance and side are measured from this object.
    SceneObject* ear = SceneObject::Create("Main Camera");
    ear->SetTag("MainCamera");
    ear->AddComponent<Camera>();
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);

    // The expected values start from a peak of 16384 and a length of 0.4 s. Pitch 2 halves the
    // length and doubles 440 Hz to 880. At distance 10 with a minimum of 5 the gain is 5 / 10, so
    // fully 3D gives 8192 on the near side and 0 on the far one. Half blended, the gain is midway
    // between 1 and 0.5, 0.75, which gives 12288 on the near side; the far side keeps half of
    // that, 6144.
    struct Case
    {
        const char* what;
        float pitch, blend;
        glm::vec3 at;
        // A frequency of 0 skips the check, needed where the left channel, the one measured, is
        // silent.
        double seconds, frequency;
        int left, right; // peaks, of full scale 32767
    } cases[] = {
        {"plain", 1, 0, glm::vec3(0), 0.4, 440, 16384, 16384},
        {"an octave up, in half the time", 2, 0, glm::vec3(0), 0.2, 880, 16384, 16384},
        {"lower and longer", 0.5f, 0, glm::vec3(0), 0.8, 220, 16384, 16384},
        {"3D at the listener's right, twice the minimum distance away", 1, 1, glm::vec3(10, 0, 0), 0.4, 0, 0, 8192},
        {"3D in front, inside the minimum distance", 1, 1, glm::vec3(0, 0, 3), 0.4, 440, 16384, 16384},
        {"half 3D at the left", 1, 0.5f, glm::vec3(-10, 0, 0), 0.4, 440, 12288, 6144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Output is restarted on a fresh file for each case, so a recording holds only that case's
        // sound.
        SdlAudio::Stop();
        fs::remove(out);
        ASSERT_TRUE(SdlAudio::Start(false, &why)) << why;
        source->transform().SetPosition(c.at);
        source->SetMinDistance(5);
        source->SetMaxDistance(100);
        source->SetSpatialBlend(c.blend);
        source->SetPitch(c.pitch);
        source->Play();
        // The extra 0.3 s lets the clip end by the engine's clock before isPlaying is checked.
        RunFor(static_cast<float>(c.seconds) + 0.3f);
        EXPECT_FALSE(source->isPlaying());
        SdlAudio::Stop();
        Heard h = Listen(Samples(out));
        EXPECT_NEAR(h.seconds, c.seconds, 0.05);
        if (c.frequency > 0) {
            // Two percent: 8.8 Hz either way at 440.
            EXPECT_NEAR(h.frequency, c.frequency, c.frequency * 0.02);
        }
        EXPECT_NEAR(h.peakLeft, c.left, 400);
        EXPECT_NEAR(h.peakRight, c.right, 400);
    }
}

TEST_F(SdlAudioTest, SilentDriverKeepsTheSameClockAndPauseHoldsThePosition)
{
    std::string why;
    // With true, Start picks the dummy driver without any environment variable, and the test steps
    // the clock itself instead of waiting.
    ASSERT_TRUE(SdlAudio::Start(true, &why)) << why;
    EXPECT_EQ(SdlAudio::driverName(), "dummy");
    WriteSine("Loop", 0.2f, 0.3f);
    Resources::SetRoot(dataPath());
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::LoadFromResources("AudioClips/Loop"));
    source->SetLoop(true);
    source->Play();
    // 6 * 0.05 = 0.3 s into a 0.2 s loop leaves the position at 0.1.
    Step(6, 0.05f); // 0.3 s: looped once
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 0.01f);
    source->Pause();
    // Another 0.2 s goes by while paused, a whole loop, and the position must not move.
    Step(4, 0.05f);
    EXPECT_TRUE(source->isPaused());
    EXPECT_NEAR(source->time(), 0.1f, 0.01f);
    source->UnPause();
    // Goes on from the held position: 0.1 + 0.05 = 0.15.
    Step(1, 0.05f);
    EXPECT_NEAR(source->time(), 0.15f, 0.01f);
    // Unlike Pause, Stop gives up the position, so the time is back at 0.
    source->Stop();
    Step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

} // namespace
