/*
 * Plays silent clips through the music manager and reads channel volumes, states and positions
 * while time is stepped by hand. The fixture loads the sound scene and steps once, then the tests
 * start, swap, stop and duck pieces and look up their channels by clip name. A stopped or replaced
 * piece leaves the manager's list at once, while its channel stays busy until the fade is over.
 * Tests that follow such a channel therefore keep its pointer from before the stop.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "tests/presentation/sound/SoundTestScene.h"
#include "tests/support/HeadlessTest.h"

using namespace Corvane::Sound;
using Engine::AudioClip;
using Game::Sound::MusicManager;
using State = SoundChannel::SoundChannelState;

namespace {

// Ten frames make one second, so a volume recorded at index 9 belongs to the end of the first
// second.
constexpr float kDt = 0.1f;

class MusicManagerTest : public Engine::Testing::HeadlessTest
{
protected:
    // The pointers are checked with a fatal assertion, because the step and all tests use them.
    void SetUp() override
    {
        HeadlessTest::SetUp();
        sounds = SoundTestScene::Load();
        music = MusicManager::Instance();
        ASSERT_TRUE(sounds && music);
        Step(1, kDt); // stored volumes applied
    }
    SoundManager* sounds = nullptr;
    MusicManager* music = nullptr;
    // The lengths are in seconds. The 60 of the second clip is what the wrapped start positions
    // further down are worked out from.
    std::shared_ptr<AudioClip> a = AudioClip::CreateSilent("Island1", 100);
    std::shared_ptr<AudioClip> b = AudioClip::CreateSilent("Island2", 60);
};

} // namespace

TEST_F(MusicManagerTest, NewMusicFadesInToTheAskedVolume)
{
    // After the clip come whether other pieces are shut, the volume, whether the position of the
    // old piece is kept, and the fade time in seconds. A fade to 0.5 over two seconds is at 0.25
    // after one.
    music->PlayMusic(a, true, 0.5f, false, 2);
    SoundChannel* ch = music->ChannelOf("Island1");
    ASSERT_TRUE(ch);
    EXPECT_FLOAT_EQ(ch->Volume(), 0.0f);
    EXPECT_EQ(ch->state, State::FadeIn);
    StepSeconds(1, kDt);
    EXPECT_NEAR(ch->Volume(), 0.25f, 1e-3f);
    StepSeconds(1, kDt);
    EXPECT_NEAR(ch->Volume(), 0.5f, 1e-4f) << "not 1";
    EXPECT_EQ(ch->state, State::Normal);
    EXPECT_NEAR(ch->ProgressTime(), 2.0f, 1e-3f);

    music->PlayMusic(nullptr, true, 1, false, 1); // nothing happens
    EXPECT_EQ(music->playingSoundChannels().size(), 1u);
}

TEST_F(MusicManagerTest, AskingForThePlayingClipKeepsItWhereItIs)
{
    // With the second argument false, the first piece goes on playing beside the second.
    music->PlayMusic(a, false, 1, false, 0);
    music->PlayMusic(b, false, 1, false, 0);
    StepSeconds(3, kDt);
    SoundChannel* chA = music->ChannelOf("Island1");
    SoundChannel* chB = music->ChannelOf("Island2");
    ASSERT_TRUE(chA && chB);
    EXPECT_NE(chA, chB);
    EXPECT_EQ(music->playingSoundChannels().size(), 2u) << "without shutting others both play";

    chA->FadeOut(10); // a fade in progress is cancelled by asking again
    // Since the clip already plays, its channel is reused and goes straight to 0.8. The two
    // seconds apply to the other piece, which is shut by this call and fades out.
    music->PlayMusic(a, true, 0.8f, false, 2);
    EXPECT_EQ(music->ChannelOf("Island1"), chA);
    EXPECT_EQ(chA->state, State::Normal);
    EXPECT_FLOAT_EQ(chA->Volume(), 0.8f);
    EXPECT_NEAR(chA->ProgressTime(), 3.0f, 1e-3f) << "not restarted";
    EXPECT_EQ(chB->state, State::FadeOut);
    ASSERT_EQ(music->playingSoundChannels().size(), 1u);
    EXPECT_EQ(music->playingSoundChannels()[0].first, "Island1");
    // Slightly more than the two-second fade, so that rounding in the summed steps cannot leave
    // the channel busy.
    StepSeconds(2.05f, kDt);
    EXPECT_TRUE(chB->Available()) << "the faded piece returns to the pool";
    EXPECT_FALSE(chA->Available());
}

TEST_F(MusicManagerTest, KeptProgressWrapsByTheNewClipsLength)
{
    // The start is the played time modulo the 60 seconds of the new clip: 75 gives 15, and 130
    // gives 10 after two full rounds.
    struct Case
    {
        float playedFor;
        float expectedStart;
    } cases[] = {{75, 15}, {30, 30}, {60, 60}, {130, 10}, {0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.playedFor);
        music->StopAllMusic(0);
        Step(1, kDt);
        // Longer than the largest played time of 130, so the position set below lies inside the
        // clip.
        auto first = AudioClip::CreateSilent("First", 200);
        music->PlayMusic(first, true, 1, false, 0);
        music->ChannelOf("First")->source()->SetTime(c.playedFor);
        music->PlayMusic(b, true, 1, true, 2);
        SoundChannel* chB = music->ChannelOf("Island2");
        ASSERT_TRUE(chB);
        // A start exactly at the end of a loop is its beginning.
        EXPECT_NEAR(std::fmod(chB->ProgressTime(), 60.0f), std::fmod(c.expectedStart, 60.0f), 1e-3f);
        EXPECT_FLOAT_EQ(chB->Volume(), 0.0f);
        EXPECT_EQ(music->playingSoundChannels().size(), 1u);
    }
}

TEST_F(MusicManagerTest, NoFadeMeansOneSilentFrame)
{
    // Even without a fade the channel starts silent, and the asked volume arrives with the next
    // frame.
    music->PlayMusic(a, true, 0.7f, false, 0);
    SoundChannel* ch = music->ChannelOf("Island1");
    EXPECT_FLOAT_EQ(ch->Volume(), 0.0f);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(ch->Volume(), 0.7f);
}

TEST_F(MusicManagerTest, StoppingFadesOutAndForgets)
{
    music->PlayMusic(a, false, 1, false, 0);
    music->PlayMusic(b, false, 1, false, 0);
    Step(1, kDt);
    SoundChannel* chA = music->ChannelOf("Island1");
    // Stopping a name that is not playing changes nothing.
    music->StopMusic("Unknown", 1);
    EXPECT_EQ(music->playingSoundChannels().size(), 2u);
    music->StopMusic("Island1", 1);
    EXPECT_EQ(music->ChannelOf("Island1"), nullptr);
    EXPECT_EQ(chA->state, State::FadeOut);

    music->StopAllMusic(2);
    EXPECT_TRUE(music->playingSoundChannels().empty());
    // Half a second is shorter than both fades, so the first two channels are still in use. The
    // next piece has to take Music-2, and the one after it Music-3.
    StepSeconds(0.5f, kDt);
    music->PlayMusic(a, true, 1, false, 1);
    SoundChannel* again = music->ChannelOf("Island1");
    EXPECT_NE(again, chA) << "the fading channels are still busy";
    EXPECT_EQ(again->name(), "Music-2");
    music->StopAllMusic(2);
    music->PlayMusic(b, true, 1, false, 1);
    EXPECT_EQ(music->ChannelOf("Island2")->name(), "Music-3") << "the music pool grows";
}

TEST_F(MusicManagerTest, SetMusicVolumeReachesEveryPiece)
{
    music->PlayMusic(a, false, 1, false, 0);
    music->PlayMusic(b, false, 1, false, 0);
    Step(1, kDt);
    // Takes effect at once on pieces that are already playing, without a step in between.
    music->SetMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(music->ChannelOf("Island1")->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(music->ChannelOf("Island2")->Volume(), 0.3f);
}

TEST_F(MusicManagerTest, DuckingLowersAndRestoresTheMusic)
{
    music->PlayMusic(a, true, 1, false, 0);
    Step(1, kDt);
    SoundChannel* ch = music->ChannelOf("Island1");
    // Down to 0.2 within one second, held for half a second, then up again within one second. The
    // whole takes 25 frames, so 40 leave time to settle at full volume.
    music->PlayMusicFadeInAndOut(0.2f, 1.0f, 0.5f, 1.0f);
    std::vector<float> trace;
    for (int i = 0; i < 40; ++i) {
        Step(1, kDt);
        trace.push_back(ch->Volume());
    }
    float lowest = *std::min_element(trace.begin(), trace.end());
    EXPECT_NEAR(lowest, 0.2f, 1e-4f);
    // Half way from 1 to 0.2 is 0.6; the bounds of 0.5 and 0.7 allow for a frame of difference.
    EXPECT_LT(trace[4], 0.7f) << "half way down after half a second";
    EXPECT_GT(trace[4], 0.5f);
    EXPECT_NEAR(trace[9], 0.2f, 1e-4f) << "held during the silence";
    EXPECT_NEAR(trace[13], 0.2f, 1e-4f);
    EXPECT_GT(trace[16], 0.2f) << "rising again";
    EXPECT_FLOAT_EQ(trace.back(), 1.0f);
    // Covers the falling second alone, since the volume rises again later.
    for (std::size_t i = 1; i < 10; ++i)
        EXPECT_LE(trace[i], trace[i - 1]) << "frame " << i;
}

TEST_F(MusicManagerTest, DuckingWithoutDurationsOrDepth)
{
    // Edge values for the ducking arguments. Zero or negative durations must act as a jump and not
    // divide by zero, and a minimum of 1 or more leaves nothing to lower.
    struct Case
    {
        const char* name;
        float minVolume, out, silence, in;
        float lowest;
    } cases[] = {
        {"zero durations jump", 0.1f, 0.0f, 0.3f, 0.0f, 0.1f},
        {"a depth that rounding would never reach", 0.1f, 0.3f, 0.0f, 0.3f, 0.1f},
        {"min volume 1 skips the fade", 1.0f, 1.0f, 0.3f, 1.0f, 1.0f},
        {"min volume above 1 too", 1.5f, 1.0f, 0.3f, 1.0f, 1.0f},
        {"negative durations", 0.0f, -1.0f, 0.0f, -1.0f, 0.0f},
    };
    music->PlayMusic(a, true, 1, false, 0);
    Step(1, kDt);
    SoundChannel* ch = music->ChannelOf("Island1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        music->PlayMusicFadeInAndOut(c.minVolume, c.out, c.silence, c.in);
        float lowest = ch->Volume();
        // Ten frames are one second, longer than the 0.6 seconds of the slowest case that really
        // fades, so full volume must be back at the end.
        for (int i = 0; i < 10; ++i) {
            Step(1, kDt);
            // NaN needs its own check: std::min keeps the old value when compared with it, so the
            // lowest volume would not show it.
            ASSERT_FALSE(std::isnan(ch->Volume()));
            lowest = std::min(lowest, ch->Volume());
        }
        EXPECT_NEAR(lowest, c.lowest, 1e-4f);
        EXPECT_FLOAT_EQ(ch->Volume(), 1.0f);
    }
}

TEST_F(MusicManagerTest, DuckingSilenceFollowsTheTimeScale)
{
    music->PlayMusic(a, true, 1, false, 0);
    Step(1, kDt);
    SoundChannel* ch = music->ChannelOf("Island1");
    // At half speed the one-second silence lasts two real seconds. After 1.5 just 0.75 scaled
    // seconds have passed, and after 2.3 it is 1.15, so the music is back.
    Engine::Time::SetTimeScale(0.5f);
    music->PlayMusicFadeInAndOut(0.0f, 0.0f, 1.0f, 0.0f);
    StepSeconds(1.5f, kDt); // one scaled second is not over yet
    EXPECT_FLOAT_EQ(ch->Volume(), 0.0f);
    StepSeconds(0.8f, kDt);
    EXPECT_FLOAT_EQ(ch->Volume(), 1.0f);
    // Puts the normal speed back, so that the slower scale does not outlast this test.
    Engine::Time::SetTimeScale(1.0f);
}
