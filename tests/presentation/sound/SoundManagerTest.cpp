/*
 * Loads a scene with a sound manager, steps it in frames of a tenth of a second and checks which
 * channel a sound gets, how its source is set up, how fades move the volume, and what reaches the
 * mixer and the stored preferences. Each test loads its own scene, so whatever the manager should
 * pick up at start, such as pool sizes or stored volumes, has to be in place before that. The
 * expected values follow from clip lengths and step counts, so changing either shifts which
 * channels are free.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"
#include "presentation/sound/AnimationEventSoundPlayerProxy.h"
#include "presentation/sound/PlayRandomSoundOnStart.h"
#include "presentation/sound/PlaySoundOnStart.h"
#include "presentation/sound/SoundPlayerProxyTarget.h"
#include "tests/presentation/sound/SoundTestScene.h"
#include "tests/support/HeadlessTest.h"

using namespace Corvane::Sound;
using Engine::AudioClip;
using Engine::LogType;
using State = SoundChannel::SoundChannelState;

namespace {

// Ten steps make one second, which keeps the sums in the tests short.
constexpr float kDt = 0.1f;

class SoundManagerTest : public Engine::Testing::HeadlessTest
{
protected:
    // The length decides when a one-shot frees its channel. A name helps where clips have to be
    // told apart, as with A and B in the last test.
    static std::shared_ptr<AudioClip> Clip(float seconds, const char* name = "Clip")
    {
        return AudioClip::CreateSilent(name, seconds);
    }
    // Starts from 99, far outside the -80 to 0 range expected here, so a failed read cannot pass
    // for a real value. The check is an EXPECT because ASSERT needs a function that returns void.
    static float Db(SoundManager& m, const char* parameter)
    {
        float db = 99;
        EXPECT_TRUE(m.audioMixer->GetFloat(parameter, db));
        return db;
    }
};

} // namespace

TEST_F(SoundManagerTest, BuildsThreePoolsOfSwitchedOffChannels)
{
    SoundManager* m = SoundTestScene::Load();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->musicChannels.size(), 3u);
    ASSERT_EQ(m->uiChannels.size(), 24u);
    ASSERT_EQ(m->fxChannels.size(), 24u);
    EXPECT_EQ(m->musicChannels[2]->name(), "Music-2");
    EXPECT_EQ(m->uiChannels[0]->name(), "UI-0");
    EXPECT_EQ(m->fxChannels[23]->name(), "Fx-23");
    // An idle channel is an inactive child of the manager that already has its source.
    for (auto& c : m->uiChannels) {
        EXPECT_FALSE(c->gameObject().activeSelf());
        EXPECT_EQ(c->transform().parent(), &m->transform());
        EXPECT_TRUE(c->Available());
        EXPECT_NE(c->source(), nullptr);
    }
    EXPECT_EQ(m->gameObject().children().front()->name(), "Music-0") << "music first, then interface, then effects";

    // The second manager gets a fresh world and other counts.
    Engine::Application::ResetWorld();
    m = SoundTestScene::Load([](SoundManager& s) {
        s.uiChannelsCount = 0;
        // A negative count has to act like zero and give an empty pool.
        s.fxChannelsCount = -3;
        s.musicChannelsCount = 1;
    });
    EXPECT_TRUE(m->uiChannels.empty());
    EXPECT_TRUE(m->fxChannels.empty());
    EXPECT_EQ(m->musicChannels.size(), 1u);
    EXPECT_NE(m->PlayUISound(Clip(1), 1), nullptr) << "an empty pool grows too";
    EXPECT_EQ(m->uiChannels.front()->name(), "UI-0");
}

TEST_F(SoundManagerTest, PoolGrowsWhenBusyAndReusesFreedChannels)
{
    SoundManager* m = SoundTestScene::Load();
    std::vector<SoundChannel*> playing;
    // Lengths run from 1.0 s to 3.3 s in steps of 0.1 s, so the channels come free one after the
    // other and not all at once.
    for (int i = 0; i < 24; ++i)
        playing.push_back(m->PlayUISound(Clip(1.0f + 0.1f * static_cast<float>(i)), 1));
    EXPECT_EQ(playing.front()->name(), "UI-0");
    EXPECT_EQ(playing.back()->name(), "UI-23");

    // All 24 channels are busy, so a 25th is added at index 24, and its number is the pool size
    // before it was added.
    SoundChannel* extra = m->PlayUISound(Clip(0.25f), 0.5f);
    EXPECT_EQ(extra->name(), "UI-24");
    EXPECT_EQ(m->uiChannels.size(), 25u);
    EXPECT_FALSE(extra->Available());
    EXPECT_FLOAT_EQ(extra->Volume(), 0.5f);

    Step(3, kDt); // the 0.25 s one-shot has ended
    EXPECT_TRUE(extra->Available());
    EXPECT_FALSE(extra->gameObject().activeSelf()) << "switched off on the frame after it ended";
    EXPECT_EQ(extra->AudioClip(), nullptr);

    Step(8, kDt); // 1.1 s: UI-0 (1.0 s) has ended, UI-1 (1.1 s) ends on this frame
    EXPECT_EQ(m->PlayUISound(Clip(5), 1), playing[0]) << "the first free channel in pool order";
    EXPECT_EQ(m->PlayUISound(Clip(5), 1), playing[1]);
    // This channel came free first but stands last in the pool, so it is handed out after UI-0 and
    // UI-1.
    EXPECT_EQ(m->PlayUISound(Clip(5), 1), extra);
    EXPECT_EQ(m->uiChannels.size(), 25u) << "pools never shrink";
    // UI-2 plays for 1.2 s and only 1.1 s have passed, so nothing is free and the pool grows to
    // 26.
    EXPECT_EQ(m->PlayUISound(Clip(5), 1)->name(), "UI-25");
}

// Interface sounds are flat (spatial blend 0), effects have a place in the scene (blend 1), and
// each kind goes to its own mixer group.
TEST_F(SoundManagerTest, ChannelStartSetsUpTheSource)
{
    SoundManager* m = SoundTestScene::Load();
    auto clip = Clip(2, "Loop");

    SoundChannel* ui = m->PlayLoopeableUISound(clip, 0.7f);
    Engine::AudioSource* s = ui->source();
    EXPECT_TRUE(s->loop());
    EXPECT_EQ(s->clip(), clip);
    EXPECT_EQ(s->outputAudioMixerGroup(), m->uiAudioGroup);
    EXPECT_FLOAT_EQ(s->spatialBlend(), 0.0f);
    EXPECT_FLOAT_EQ(s->volume(), 0.7f);
    EXPECT_EQ(ui->AudioClip(), clip);
    // 2.5 s into a 2 s loop: it has wrapped once, which leaves a progress of 0.5 s.
    Step(25, kDt);
    EXPECT_FALSE(ui->Available()) << "loops keep playing";
    EXPECT_NEAR(ui->ProgressTime(), 0.5f, 1e-3f);

    auto* anchor = Engine::SceneObject::Create("Anchor");
    anchor->transform().SetPosition({1, 2, 3});
    SoundChannel* fx = m->PlayFxSound(clip, anchor->transform(), 0.3f);
    // Moved after the start on purpose: the channel took the position when the sound began.
    anchor->transform().SetPosition({9, 9, 9});
    EXPECT_EQ(fx->transform().position(), glm::vec3(1, 2, 3)) << "the sound does not follow";
    EXPECT_FLOAT_EQ(fx->source()->spatialBlend(), 1.0f);
    EXPECT_FLOAT_EQ(fx->source()->minDistance(), 25.0f);
    EXPECT_FLOAT_EQ(fx->source()->maxDistance(), 100.0f);
    EXPECT_EQ(fx->source()->outputAudioMixerGroup(), m->fxAudioGroup);
    EXPECT_EQ(fx->source()->clip(), nullptr) << "one-shots leave the source's clip alone";
    EXPECT_FALSE(fx->source()->loop());

    // The last argument is where in the clip to begin. No step follows, so the progress still
    // equals it.
    SoundChannel* music = m->PlayMusicSound(Clip(60, "Theme"), 0.8f, 12.5f);
    EXPECT_EQ(music->source()->outputAudioMixerGroup(), m->musicAudioGroup);
    EXPECT_TRUE(music->source()->loop());
    EXPECT_FLOAT_EQ(music->ProgressTime(), 12.5f);
}

TEST_F(SoundManagerTest, FadesFollowUnscaledFrameTime)
{
    SoundManager* m = SoundTestScene::Load();
    SoundChannel* c = m->PlayLoopeableUISound(Clip(30), 1.0f);
    // Scaled time now stands still, so a fade that used it would stay at 1.0 and fail the checks
    // below.
    Engine::Time::SetTimeScale(0.0f); // fades run in real time
    c->FadeOut(0.5f);
    std::vector<float> volumes;
    // A 0.5 s fade from 1.0 loses 0.2 per step: 0.8, 0.6, 0.4, 0.2. The loop stops one step short
    // of the end to see the channel still busy.
    for (int i = 0; i < 4; ++i) {
        Step(1, kDt);
        volumes.push_back(c->Volume());
    }
    EXPECT_NEAR(volumes[0], 0.8f, 1e-4f);
    EXPECT_NEAR(volumes[3], 0.2f, 1e-4f);
    EXPECT_FALSE(c->Available());
    Step(1, kDt);
    EXPECT_TRUE(c->Available()) << "stopped when the fade-out ends";
    EXPECT_FALSE(c->gameObject().activeSelf());

    c = m->PlayLoopeableUISound(Clip(30), 0.6f);
    c->FadeIn(1.0f);
    EXPECT_FLOAT_EQ(c->Volume(), 0.0f) << "silent at once";
    EXPECT_EQ(c->state, State::FadeIn);
    // Half of the 1 s fade is done, so the volume is half of 0.6.
    Step(5, kDt);
    EXPECT_NEAR(c->Volume(), 0.3f, 1e-4f);
    Step(5, kDt);
    EXPECT_NEAR(c->Volume(), 0.6f, 1e-4f) << "a fade-in ends at the volume the sound was started with";
    EXPECT_EQ(c->state, State::Normal);
    // Steps past the end show that the volume does not climb beyond its target.
    Step(5, kDt);
    EXPECT_NEAR(c->Volume(), 0.6f, 1e-4f);
    // The time scale is set through a static call and is not tied to this manager, so it is put
    // back.
    Engine::Time::SetTimeScale(1.0f);
}

// Zero cannot serve as a divisor for the elapsed share, and NaN fails every ordered comparison, so
// a fade that waited for such a length to pass might never end. These fades have to finish on the
// next frame instead.
TEST_F(SoundManagerTest, FadesOfNoLengthTakeOneFrame)
{
    SoundManager* m = SoundTestScene::Load();
    SoundChannel* in = m->PlayLoopeableUISound(Clip(30), 1.0f);
    in->FadeIn(0);
    EXPECT_FLOAT_EQ(in->Volume(), 0.0f);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(in->Volume(), 1.0f);
    EXPECT_EQ(in->state, State::Normal);

    SoundChannel* out = m->PlayLoopeableUISound(Clip(30), 1.0f);
    out->FadeOut(0);
    // Still busy, because the stop comes with the channel's next frame and not inside the call.
    EXPECT_FALSE(out->Available());
    Step(1, kDt);
    EXPECT_TRUE(out->Available());

    SoundChannel* odd = m->PlayLoopeableUISound(Clip(30), 1.0f);
    odd->FadeOut(std::numeric_limits<float>::quiet_NaN());
    Step(1, kDt);
    EXPECT_TRUE(odd->Available()) << "a fade of no usable length ends at once";
}

TEST_F(SoundManagerTest, MusicOnAFreeChannelStillFadingStartsClean)
{
    // With a single music channel, the second sound has to land on the one whose fade was cut
    // short.
    SoundManager* m = SoundTestScene::Load([](SoundManager& s) { s.musicChannelsCount = 1; });
    SoundChannel* c = m->PlayMusicSound(Clip(30), 1.0f, 0);
    c->FadeOut(5.0f);
    c->source()->Stop(); // the source stopped before the channel's next frame
    // Being free depends on the source and not on the fade state, so a channel can be handed out
    // while still marked as fading.
    ASSERT_TRUE(c->Available());
    EXPECT_EQ(c->state, State::FadeOut);
    SoundChannel* again = m->PlayMusicSound(Clip(30), 0.4f, 0);
    EXPECT_EQ(again, c);
    EXPECT_EQ(again->state, State::Normal);
    EXPECT_FLOAT_EQ(again->Volume(), 0.4f);
    // A leftover 5 s fade would pull the volume below 0.4 during these steps.
    Step(3, kDt);
    EXPECT_FLOAT_EQ(again->Volume(), 0.4f);
}

TEST_F(SoundManagerTest, StopAllUISoundsStopsLoopsToo)
{
    SoundManager* m = SoundTestScene::Load();
    SoundChannel* loop = m->PlayLoopeableUISound(Clip(2), 1);
    SoundChannel* shot = m->PlayUISound(Clip(2), 1);
    // Music is the control: stopping the interface sounds must leave it playing.
    SoundChannel* music = m->PlayMusicSound(Clip(2), 1, 0);
    m->StopAllUISounds();
    EXPECT_TRUE(loop->Available());
    EXPECT_TRUE(shot->Available());
    EXPECT_FALSE(music->Available());
}

// The mapping is linear in decibels: (volume - 1) * 80, so 1 gives 0, 0.5 gives -40 and 0 gives
// -80. Input is clamped to 0..1 before it is stored, and NaN counts as 0.
TEST_F(SoundManagerTest, VolumesAreDecibelsOnTheMixerAndClampedInThePreferences)
{
    struct Case
    {
        float set;
        float stored;
        float db;
        float readBack;
    } cases[] = {
        {1.0f, 1.0f, 0.0f, 1.0f},    {0.5f, 0.5f, -40.0f, 0.5f},
        {0.0f, 0.0f, -80.0f, 0.0f},  {1.5f, 1.0f, 0.0f, 1.0f},
        {-1.0f, 0.0f, -80.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f, -80.0f, 0.0f},
    };
    SoundManager* m = SoundTestScene::Load();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        m->SetMusicVolume(c.set);
        m->SetUIVolume(c.set);
        m->SetFXVolume(c.set);
        for (auto [key, param] : {std::pair{"musicVolume", "MusicVolume"}, std::pair{"uiVolume", "UIVolume"},
                                  std::pair{"fxVolume", "FXVolume"}}) {
            EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat(key, 99), c.stored) << key;
            EXPECT_FLOAT_EQ(Db(*m, param), c.db) << param;
        }
        EXPECT_FLOAT_EQ(m->MusicVolume(), c.readBack);
        EXPECT_FLOAT_EQ(m->UIVolume(), c.readBack);
        EXPECT_FLOAT_EQ(m->FXVolume(), c.readBack);
    }
    // This reaches the mixer as (0.25 - 1) * 80 = -60, but unlike the other three volumes it is
    // not kept in the preferences.
    m->SetMasterVolume(0.25f);
    EXPECT_FLOAT_EQ(Db(*m, "MasterVolume"), -60.0f);
    EXPECT_FLOAT_EQ(m->MasterVolume(), 0.25f);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey("masterVolume"));
    // The last case set NaN, so the value read back is 0. The default of 99 would show that the
    // key was never saved.
    Engine::PlayerPrefs::Reload();
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("musicVolume", 99), 0.0f) << "saved to disk";

    EXPECT_FLOAT_EQ(SoundManager::VolumeToDbAttenuation(0.75f), -20.0f);
    EXPECT_FLOAT_EQ(SoundManager::DbAttenuationToVolume(-20.0f), 0.75f);
    // Unclamped, 10 dB would give 1.125 and -100 dB would give -0.25.
    EXPECT_FLOAT_EQ(SoundManager::DbAttenuationToVolume(10.0f), 1.0f);
    EXPECT_FLOAT_EQ(SoundManager::DbAttenuationToVolume(-100.0f), 0.0f);
}

TEST_F(SoundManagerTest, StoredVolumesApplyBeforeTheFirstFrame)
{
    // Written before the load, so that the manager finds the values when it starts.
    Engine::PlayerPrefs::SetFloat("musicVolume", 0.25f);
    Engine::PlayerPrefs::SetFloat("uiVolume", 7.0f); // from an older version
    SoundManager* m = SoundTestScene::Load();
    // Set ahead of the first frame to show that the first step puts the master back to 1.
    m->SetMasterVolume(0.5f);
    Step(1, kDt);
    EXPECT_FLOAT_EQ(Db(*m, "MusicVolume"), -60.0f);
    EXPECT_FLOAT_EQ(Db(*m, "UIVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("uiVolume"), 1.0f) << "written back clamped";
    // Nothing was stored for effects, so they get full volume, and that default is written to the
    // preferences too.
    EXPECT_FLOAT_EQ(Db(*m, "FXVolume"), 0.0f);
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("fxVolume", 99), 1.0f);
    EXPECT_FLOAT_EQ(m->MasterVolume(), 1.0f) << "the master starts at full volume";
}

namespace {
// Keeps the names in call order, so a test can see exactly which calls came through the proxy.
struct Recorder : SoundPlayerProxyTarget
{
    std::vector<std::string> names;
    void PlaySound(const std::string& name) override { names.push_back(name); }
};
} // namespace

TEST_F(SoundManagerTest, SmallPlayersPlayEffectsOnStart)
{
    SoundManager* m = SoundTestScene::Load();
    auto* withClip = Engine::SceneObject::Create("Explosion");
    withClip->transform().SetPosition({4, 0, -2});
    auto* once = withClip->AddComponent<PlaySoundOnStart>();
    once->audioClip = Clip(3, "Boom");
    once->minVolume = 0.2f;
    once->maxVolume = 0.4f;
    // Equal bounds leave nothing to chance, so the pitch can be checked exactly, while the volume
    // can only be checked against its range.
    once->minPitch = 1.5f;
    once->maxPitch = 1.5f;
    // No clip is set here, nor on the object with the empty list below. Neither may take a
    // channel.
    Engine::SceneObject::Create("Silent")->AddComponent<PlaySoundOnStart>();
    auto* random = Engine::SceneObject::Create("Random")->AddComponent<PlayRandomSoundOnStart>();
    random->audioClips = {Clip(3, "A"), Clip(3, "B")};
    Engine::SceneObject::Create("NoClips")->AddComponent<PlayRandomSoundOnStart>();
    Step(1, kDt);

    std::vector<SoundChannel*> busy;
    // Boom was created first, so it is expected on the first busy channel in pool order.
    for (auto& c : m->fxChannels)
        if (!c->Available())
            busy.push_back(c.get());
    ASSERT_EQ(busy.size(), 2u);
    EXPECT_EQ(busy[0]->AudioClip()->name(), "Boom");
    EXPECT_EQ(busy[0]->transform().position(), glm::vec3(4, 0, -2));
    EXPECT_GE(busy[0]->Volume(), 0.2f);
    EXPECT_LE(busy[0]->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(busy[0]->source()->pitch(), 1.5f);
    EXPECT_TRUE(busy[1]->AudioClip()->name() == "A" || busy[1]->AudioClip()->name() == "B");

    auto* proxy = Engine::SceneObject::Create("Animated")->AddComponent<AnimationEventSoundPlayerProxy>();
    // Without a target the call is dropped with a warning. It is not replayed later: the recorder
    // ends up with one name, not two.
    proxy->PlaySound("Step");
    auto line = log().FindExact(LogType::Warning, "Missing sound player proxy target");
    ASSERT_TRUE(line) << Engine::Testing::Dump(log());
    EXPECT_NE(line->context.find("Animated"), std::string::npos) << line->context;
    Recorder recorder;
    proxy->SetTarget(&recorder);
    proxy->PlaySound("Step");
    EXPECT_EQ(recorder.names, std::vector<std::string>{"Step"});
}
