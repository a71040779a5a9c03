/*
 * Checks playback timing, value limits, mixer volumes and clip loading without a sound device
 * being needed for the results. Silent clips of a known length stand in for sound, and the
 * headless engine is stepped by a fixed time, so the position and end of playback can be
 * calculated. The mixer test sets volumes in decibels and reads back the gains that result for
 * groups and for a source. The last test writes small audio files to disk and loads them through
 * the resource system, including missing and damaged ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/support/HeadlessTest.h"

using namespace Engine;

namespace {

class AudioSourceTest : public Testing::HeadlessTest
{
protected:
    // Each source sits on a scene object of its own, so a test can switch that object off or
    // destroy it without touching another source.
    AudioSource* NewSource(const std::string& name = "Source")
    {
        return SceneObject::Create(name)->AddComponent<AudioSource>();
    }
};

// A tenth of a second has no exact binary form, so positions reached by stepping are compared with
// a tolerance.
constexpr float kDt = 0.1f;

} // namespace

TEST_F(AudioSourceTest, OneShotEndsOnTheFrameItsLengthIsReached)
{
    AudioSource* s = NewSource();
    // The clip lasts 0.3 s, or three steps: still playing after two, and finished on the third
    // itself, not one frame later.
    s->PlayOneShot(AudioClip::CreateSilent("Click", 0.3f));
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip(), nullptr) << "a one-shot leaves the source's clip alone";
    Step(2, kDt);
    EXPECT_TRUE(s->isPlaying());
    Step(1, kDt);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0);
}

TEST_F(AudioSourceTest, PlaysOnInRealTimeWhateverTheTimeScale)
{
    AudioSource* s = NewSource();
    s->SetClip(AudioClip::CreateSilent("Theme", 1.0f));
    s->Play();
    // Audio must not follow the game's time scale. With the scale at 0, five steps still move the
    // position by 0.5 s, so music goes on during a pause.
    Time::SetTimeScale(0.0f);
    Step(5, kDt);
    EXPECT_NEAR(s->time(), 0.5f, 1e-4f);
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, LoopWrapsAndPitchScalesTheClock)
{
    struct Case
    {
        bool loop;
        float pitch;
        int frames;
        bool playing;
        float time;
    } cases[] = {
        {true, 1.0f, 12, true, 0.2f},                                  // 1.2 s into a 1 s loop
        {false, 1.0f, 9, true, 0.9f},  {false, 1.0f, 10, false, 0.0f}, // ended: back to the start
        {true, 2.0f, 6, true, 0.2f},   {false, 0.5f, 19, true, 0.95f},
        {false, -1.0f, 5, true, 0.5f}, // reversed pitch still moves the clock
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " pitch " << c.pitch << " frames " << c.frames);
        AudioSource* s = NewSource();
        s->SetClip(AudioClip::CreateSilent("Loop", 1.0f));
        s->SetLoop(c.loop);
        s->SetPitch(c.pitch);
        s->Play();
        Step(c.frames, kDt);
        EXPECT_EQ(s->isPlaying(), c.playing);
        EXPECT_NEAR(s->time(), c.time, 1e-3f);
        // Removed at once, so that sources of earlier cases are not stepped along with later ones.
        Object::DestroyImmediate(&s->gameObject());
    }
}

TEST_F(AudioSourceTest, PositionSetBeforePlayIsKeptAndClamped)
{
    AudioSource* s = NewSource();
    s->SetClip(AudioClip::CreateSilent("Music", 10.0f));
    s->SetLoop(true);
    // The position is set while nothing plays, and the first Play must start from there and not
    // from 0.
    s->SetTime(4.0f);
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 4.0f);
    // The clip is 10 s long and looping, so 25 wraps to 5. A negative position is not wrapped but
    // becomes 0, and so does NaN, which would otherwise spoil every later sum.
    s->SetTime(25.0f);
    EXPECT_FLOAT_EQ(s->time(), 5.0f) << "a loop wraps a position past its end";
    s->SetTime(-3.0f);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->SetTime(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.0f) << "playing again restarts";
}

TEST_F(AudioSourceTest, StopAndSwitchingOffEndEverything)
{
    AudioSource* s = NewSource();
    auto clip = AudioClip::CreateSilent("Long", 5.0f);
    s->SetClip(clip);
    s->Play();
    // The clip and a one-shot play side by side. Stop must end both, since isPlaying would stay
    // true if either went on.
    s->PlayOneShot(clip);
    Step(3, kDt);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);

    s->Play();
    s->PlayOneShot(clip);
    // Switching the object off ends playback just as Stop does, without a further step.
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());

    // Cleared so that the warning found below must come from the two calls on the inactive source.
    log().Clear();
    s->Play();
    s->PlayOneShot(clip);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log().Contains(LogType::Warning, "disabled audio source"));
}

TEST_F(AudioSourceTest, BadValuesAreClampedAndNullOneShotIsAnError)
{
    AudioSource* s = NewSource();
    // Values out of range are moved to the nearest limit and not refused: volume stays within 0 to
    // 1 and pitch goes no higher than 3. Infinity has no sensible nearest limit for the blend and
    // gives 0.
    s->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    s->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(s->volume(), 0.0f);
    s->SetPitch(10.0f);
    EXPECT_FLOAT_EQ(s->pitch(), 3.0f);
    s->SetSpatialBlend(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(s->spatialBlend(), 0.0f);
    s->SetMinDistance(25.0f);
    // The maximum asked for, 10, lies below the minimum of 25. The source must keep the maximum
    // above the minimum, whatever order they are set in here.
    s->SetMaxDistance(10.0f);
    EXPECT_GT(s->maxDistance(), s->minDistance());
    s->PlayOneShot(nullptr);
    EXPECT_TRUE(log().Contains(LogType::Error, "null AudioClip"));
    s->Play(); // no clip: nothing
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ZeroLengthClipsEndAtTheNextFrame)
{
    AudioSource* s = NewSource();
    s->SetClip(AudioClip::CreateSilent("Empty", 0.0f));
    // Looping makes this the hard case: a clip of no length never gets past its end by wrapping,
    // so a loop over it could run for ever. Both the clip and the one-shot report playing until
    // the next step, which ends them.
    s->SetLoop(true);
    s->Play();
    s->PlayOneShot(AudioClip::CreateSilent("Empty", 0.0f));
    EXPECT_TRUE(s->isPlaying());
    Step(1, kDt);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, MixerParametersAreDecibelsOnGroups)
{
    auto mixer = AudioMixer::Create("Main");
    auto music = mixer->AddGroup("Music");
    auto ui = mixer->AddGroup("UI");
    ASSERT_TRUE(mixer->ExposeVolume("MasterVolume", mixer->master()));
    ASSERT_TRUE(mixer->ExposeVolume("MusicVolume", music));
    EXPECT_FALSE(mixer->ExposeVolume("MusicVolume", ui)) << "a name is exposed once";
    // A mixer exposes only its own groups; the master of another mixer is refused.
    EXPECT_FALSE(mixer->ExposeVolume("Other", AudioMixer::Create("Other")->master()));

    // Starts at 1 so that the 0 dB read below must have been written by GetFloat.
    float db = 1;
    EXPECT_TRUE(mixer->GetFloat("MusicVolume", db));
    EXPECT_FLOAT_EQ(db, 0.0f);
    EXPECT_TRUE(mixer->SetFloat("MusicVolume", -20.0f));
    // -200 is below the lowest volume and is held at MinVolumeDb. SetFloat still reports success,
    // unlike for NaN or an unknown name.
    EXPECT_TRUE(mixer->SetFloat("MasterVolume", -200.0f));
    EXPECT_TRUE(mixer->GetFloat("MasterVolume", db));
    EXPECT_FLOAT_EQ(db, AudioMixer::MinVolumeDb);
    EXPECT_FALSE(mixer->SetFloat("MusicVolume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(mixer->SetFloat("Nope", 0.0f));
    EXPECT_FALSE(mixer->GetFloat("Nope", db));

    // At the lowest volume the gain is exactly 0, not the tiny 0.0001 that -80 dB works out to.
    EXPECT_FLOAT_EQ(music->EffectiveGain(), 0.0f) << "the master at -80 dB silences its children";
    // Clearing puts the master back to its starting volume of 0 dB, a gain of 1. Music at -20 dB
    // then has 10^(-20/20) = 0.1, and the UI group, never changed, has 1.
    mixer->ClearFloat("MasterVolume");
    EXPECT_NEAR(music->EffectiveGain(), 0.1f, 1e-5f);
    EXPECT_FLOAT_EQ(ui->EffectiveGain(), 1.0f);

    AudioSource* s = NewSource();
    s->SetOutputAudioMixerGroup(music);
    s->SetVolume(0.5f);
    // The source's own volume is multiplied by the gain of its group: 0.5 * 0.1 = 0.05.
    EXPECT_NEAR(s->EffectiveVolume(), 0.05f, 1e-5f);

    EXPECT_EQ(mixer->FindMatchingGroups("Music").size(), 1u);
    // Groups match by name or by a path from the master. Part of a name such as "usic" finds
    // nothing, and an empty text finds all three groups, the master included.
    EXPECT_EQ(mixer->FindMatchingGroups("Master/UI").front(), ui);
    EXPECT_TRUE(mixer->FindMatchingGroups("usic").empty());
    EXPECT_EQ(mixer->FindMatchingGroups("").size(), 3u);
}

TEST_F(AudioSourceTest, ClipsLoadFromFilesOrStandInWithALoggedMiss)
{
    namespace fs = std::filesystem;
    fs::path root = fs::path(dataPath()) / "res";
    fs::create_directories(root / "AudioClips" / "Fx");
    {
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // completely written before anything is loaded. The click holds 500 bytes of mono 16-bit
        // sound, or 250 samples, which last 0.25 s at 1000 Hz.
        std::ofstream(root / "AudioClips/Fx/Click.wav", std::ios::binary) << AudioTestFiles::Wav(1, 1000, 16, 500);
        std::ofstream(root / "AudioClips/Fx/Song.ogg", std::ios::binary)
            << AudioTestFiles::OggEncoded(false, 2, 8000, 24000);
        std::ofstream(root / "AudioClips/Fx/Broken.wav", std::ios::binary) << "RIFF nonsense";
        // 53 bytes that declare 2.6 GB of samples, and a song cut inside its last page.
        std::ofstream(root / "AudioClips/Fx/Huge.wav", std::ios::binary)
            << AudioTestFiles::Wav(1, 8000, 16, 9, false, 2600000000);
        const std::string song = AudioTestFiles::OggEncoded(false, 2, 8000, 24000);
        std::ofstream(root / "AudioClips/Fx/Cut.ogg", std::ios::binary) << song.substr(0, song.size() - 20);
    }
    // The root and the loader for audio clips are both set before the first Load, which depends on
    // them.
    Resources::SetRoot(root.string());
    AudioClip::RegisterLoader();

    auto click = Resources::Load<AudioClip>("AudioClips/Fx/Click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name(), "Click");
    EXPECT_FLOAT_EQ(click->length(), 0.25f);
    EXPECT_FALSE(click->isStandIn());
    // With or without the extension the path leads to the same file, and while click holds the
    // clip a second Load returns that same object.
    EXPECT_EQ(Resources::Load<AudioClip>("AudioClips/Fx/Click.wav"), click) << "a clip in use is shared";

    auto song = Resources::Load<AudioClip>("AudioClips/Fx/Song.ogg");
    ASSERT_TRUE(song);
    EXPECT_FLOAT_EQ(song->length(), 3.0f);
    EXPECT_EQ(song->channels(), 2);

    AudioClip::SetMissingClipLength(2.0f);
    auto missing = Resources::Load<AudioClip>("AudioClips/Fx/Nothing");
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isStandIn());
    EXPECT_EQ(missing->name(), "Nothing");
    EXPECT_FLOAT_EQ(missing->length(), 2.0f);
    EXPECT_TRUE(log().Contains(LogType::Warning, "AudioClips/Fx/Nothing"));
    // The length is a static setting, so it is put back to 1 s for whatever runs next.
    AudioClip::SetMissingClipLength(1.0f);

    EXPECT_EQ(Resources::Load<AudioClip>("AudioClips/Fx/Broken"), nullptr);
    EXPECT_TRUE(log().Contains(LogType::Error, "could not be read"));
    EXPECT_EQ(Resources::Load<AudioClip>("AudioClips/Fx/Huge"), nullptr);
    EXPECT_TRUE(log().Contains(LogType::Error, "Huge.wav could not be read: WAV: the chunk 'data' declares 2600000000"))
        << Testing::Dump(log());
    EXPECT_EQ(Resources::Load<AudioClip>("AudioClips/Fx/Cut"), nullptr);
    EXPECT_TRUE(log().Contains(LogType::Error, "Cut.ogg could not be read: Ogg: the Ogg page at byte"))
        << Testing::Dump(log());
}
