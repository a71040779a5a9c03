// Sound output through SDL2_mixer on SDL's disk driver: the samples written are those of the clip at
// the source's volume through its mixer group, and the engine's clock ends the clip.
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
#include "engine/platform/SdlAudio.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class SdlAudioTest : public Testing::HeadlessTest
{
protected:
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
        file.resize(file.size() - frames * 2);
        for (std::uint32_t i = 0; i < frames; ++i) {
            auto v = static_cast<std::int16_t>(std::lround(amplitude * 32767.0f * std::sin(2 * M_PI * 440 * i / rate)));
            AudioTestFiles::Put16(file, static_cast<std::uint16_t>(v));
        }
        fs::create_directories(fs::path(dataPath()) / "AudioClips");
        std::ofstream(fs::path(dataPath()) / "AudioClips" / (name + ".wav"), std::ios::binary) << file;
    }

    // Runs frames at the pace of the wall clock.
    void RunFor(float seconds)
    {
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
            auto v = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                               static_cast<std::uint8_t>(bytes[i + 1]) << 8);
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            nonZero += v != 0;
        }
        return peak;
    }
};

TEST_F(SdlAudioTest, PlaysAGeneratedClipAtItsGroupVolumeOnTheDiskDriver)
{
    const std::string out = (fs::path(dataPath()) / "out.raw").string();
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
    mixer->SetFloat("fxVolume", -6.0206f); // half the amplitude
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetOutputAudioMixerGroup(fx);
    source->Play();
    RunFor(0.6f);
    // The engine's clock has ended the clip; the device played it.
    EXPECT_FALSE(source->isPlaying());
    SdlAudio::Stop();
    std::size_t nonZero = 0;
    int peak = Peak(out, nonZero);
    // 0.5 x 0.5 of full scale, within what resampling and rounding change.
    EXPECT_NEAR(peak, 8192, 700);
    // About 0.3 s of stereo sound (the rest is silence).
    EXPECT_GT(nonZero, 44100u * 2u / 5u);
    EXPECT_LT(nonZero, 44100u * 2u / 2u);
}

TEST_F(SdlAudioTest, SilentDriverKeepsTheSameClockAndPauseHoldsThePosition)
{
    std::string why;
    ASSERT_TRUE(SdlAudio::Start(true, &why)) << why;
    EXPECT_EQ(SdlAudio::driverName(), "dummy");
    WriteSine("Loop", 0.2f, 0.3f);
    Resources::SetRoot(dataPath());
    auto* source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(AudioClip::LoadFromResources("AudioClips/Loop"));
    source->SetLoop(true);
    source->Play();
    Step(6, 0.05f); // 0.3 s: looped once
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 0.01f);
    source->Pause();
    Step(4, 0.05f);
    EXPECT_TRUE(source->isPaused());
    EXPECT_NEAR(source->time(), 0.1f, 0.01f);
    source->UnPause();
    Step(1, 0.05f);
    EXPECT_NEAR(source->time(), 0.15f, 0.01f);
    source->Stop();
    Step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

} // namespace
