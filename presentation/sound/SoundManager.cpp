/*
 * Turns volumes of 0 to 1 into decibel values on the mixer's exposed parameters, and gives each
 * sound request a channel from the pool of its kind. Initialize has to come before the play calls,
 * since it sets the mixer groups and fills the pools they use; Start then applies the saved
 * volumes. A play call takes the first free channel, or adds a new one when none is free, and
 * routes the clip to that kind's group. A returned channel goes back into use once its source is
 * silent, so a caller that keeps the pointer may later be holding somebody else's sound.
 */
#include "presentation/sound/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PlayerPrefs.h"

namespace Corvane::Sound {

namespace {
constexpr const char* MASTER_PARAM = "MasterVolume";
constexpr const char* MUSIC_PARAM = "MusicVolume";
constexpr const char* UI_PARAM = "UIVolume";
constexpr const char* FX_PARAM = "FXVolume";

// Non-finite input, positive infinity included, becomes 0, because std::clamp alone would let NaN
// through. For finite input, 1.7 gives 1 and -0.2 gives 0.
float Clamp01(float v)
{
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
} // namespace

// The group names must match those Initialize looks up, and the parameters are the only way the
// volume methods reach the groups.
std::shared_ptr<Engine::AudioMixer> SoundManager::CreateDefaultMixer()
{
    auto mixer = Engine::AudioMixer::Create("GameMixer");
    mixer->ExposeVolume(MASTER_PARAM, mixer->master());
    mixer->ExposeVolume(UI_PARAM, mixer->AddGroup("UI"));
    mixer->ExposeVolume(FX_PARAM, mixer->AddGroup("FX"));
    mixer->ExposeVolume(MUSIC_PARAM, mixer->AddGroup("Music"));
    return mixer;
}

void SoundManager::Initialize()
{
    Engine::AudioClip::RegisterLoader();
    if (!audioMixer)
        audioMixer = CreateDefaultMixer();
    // A group that is already set is kept. Otherwise the first match by name is used, and a mixer
    // without such a group falls back to its master group so the slot is not left empty.
    auto group = [this](std::shared_ptr<Engine::AudioMixerGroup>& slot, const char* name) {
        if (!slot) {
            auto found = audioMixer->FindMatchingGroups(name);
            slot = found.empty() ? audioMixer->master() : found.front();
        }
    };
    group(uiAudioGroup, "UI");
    group(fxAudioGroup, "FX");
    group(musicAudioGroup, "Music");

    // Numbering starts at 0 and TakeChannel goes on from the pool's size, so with 3 music channels
    // the first extra one is "Music-3".
    for (int i = 0; i < musicChannelsCount; ++i)
        musicChannels.emplace_back(BuildSoundChannel("Music-" + std::to_string(i)));
    for (int i = 0; i < uiChannelsCount; ++i)
        uiChannels.emplace_back(BuildSoundChannel("UI-" + std::to_string(i)));
    for (int i = 0; i < fxChannelsCount; ++i)
        fxChannels.emplace_back(BuildSoundChannel("Fx-" + std::to_string(i)));
}

void SoundManager::Start()
{
    // Without this guard a second call would put the master volume back to full.
    if (volumesApplied_)
        return;
    volumesApplied_ = true;
    SetMasterVolume(1.0f);
    // These setters also write the clamped value back, so a stored 1.5 is saved again as 1. A key
    // that was never stored starts at full volume.
    SetUIVolume(Engine::PlayerPrefs::GetFloat(UI_VOLUME_KEY, 1.0f));
    SetFXVolume(Engine::PlayerPrefs::GetFloat(FX_VOLUME_KEY, 1.0f));
    SetMusicVolume(Engine::PlayerPrefs::GetFloat(MUSIC_VOLUME_KEY, 1.0f));
}

// The scale is linear in decibels, not in loudness: 0 gives -80, 0.5 gives -40 and 1 gives 0.
float SoundManager::VolumeToDbAttenuation(float volume)
{
    float t = Clamp01(volume);
    return DB_ATTENUATIUON_MIN + (DB_ATTENUATIUON_MAX - DB_ATTENUATIUON_MIN) * t;
}

// Inverse of VolumeToDbAttenuation: -20 dB gives (-20 + 80) / 80 = 0.75. Values outside the range
// are clamped, and NaN fails the comparison below and so counts as silence.
float SoundManager::DbAttenuationToVolume(float db)
{
    if (!std::isfinite(db))
        return db > 0 ? VOLUME_MAX : VOLUME_MIN;
    return std::clamp((db - DB_ATTENUATIUON_MIN) / (DB_ATTENUATIUON_MAX - DB_ATTENUATIUON_MIN), VOLUME_MIN, VOLUME_MAX);
}

float SoundManager::ReadVolume(const char* parameter) const
{
    // Starting from 0 dB makes the volume read as 1 when there is no mixer.
    float db = DB_ATTENUATIUON_MAX;
    if (audioMixer)
        audioMixer->GetFloat(parameter, db);
    return DbAttenuationToVolume(db);
}

void SoundManager::StoreVolume(const char* key, const char* parameter, float volume)
{
    // Only 0..1 is kept, so a bad value cannot come back at the next start.
    float v = Clamp01(volume);
    // The same clamped value is saved and sent to the mixer, so the two agree. It is saved even
    // when there is no mixer.
    Engine::PlayerPrefs::SetFloat(key, v);
    Engine::PlayerPrefs::Save();
    if (audioMixer)
        audioMixer->SetFloat(parameter, VolumeToDbAttenuation(v));
}

float SoundManager::MasterVolume() const
{
    return ReadVolume(MASTER_PARAM);
}
// Unlike the other three volumes this one is not saved, and Start sets it to 1.
void SoundManager::SetMasterVolume(float volume)
{
    if (audioMixer)
        audioMixer->SetFloat(MASTER_PARAM, VolumeToDbAttenuation(volume));
}
float SoundManager::MusicVolume() const
{
    return ReadVolume(MUSIC_PARAM);
}
void SoundManager::SetMusicVolume(float volume)
{
    StoreVolume(MUSIC_VOLUME_KEY, MUSIC_PARAM, volume);
}
float SoundManager::UIVolume() const
{
    return ReadVolume(UI_PARAM);
}
void SoundManager::SetUIVolume(float volume)
{
    StoreVolume(UI_VOLUME_KEY, UI_PARAM, volume);
}
float SoundManager::FXVolume() const
{
    return ReadVolume(FX_PARAM);
}
void SoundManager::SetFXVolume(float volume)
{
    StoreVolume(FX_VOLUME_KEY, FX_PARAM, volume);
}

// Searches from the front, so low-numbered channels are reused first. Channels that were destroyed
// are skipped.
SoundChannel* SoundManager::GetFreeChannel(const Pool& channels)
{
    for (const auto& ref : channels)
        if (SoundChannel* c = ref.get(); c && c->Available())
            return c;
    return nullptr;
}

// The new object is a child of the manager, with no offset or rotation of its own, and is left
// inactive. Adding the channel to a pool is up to the caller.
SoundChannel* SoundManager::BuildSoundChannel(const std::string& name)
{
    auto* object = Engine::SceneObject::Create(name, &gameObject());
    object->transform().SetLocalPosition(glm::vec3(0.0f));
    object->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    object->transform().SetLocalScale(glm::vec3(1.0f));
    object->AddComponent<Engine::AudioSource>();
    auto* channel = object->AddComponent<SoundChannel>();
    object->SetActive(false);
    return channel;
}

// The pool grows when every channel is busy, so no playing sound is cut off to make room. The
// reused flag tells the caller whether the channel may have played something before.
SoundChannel* SoundManager::TakeChannel(Pool& pool, const char* prefix, bool& reused)
{
    SoundChannel* channel = GetFreeChannel(pool);
    reused = channel != nullptr;
    if (!channel) {
        channel = BuildSoundChannel(prefix + std::to_string(pool.size()));
        pool.emplace_back(channel);
    }
    return channel;
}

SoundChannel* SoundManager::PlayUISound(std::shared_ptr<Engine::AudioClip> audioClip, float volume)
{
    bool reused = false;
    SoundChannel* channel = TakeChannel(uiChannels, "UI-", reused);
    channel->Play2dAudioClip(std::move(audioClip), uiAudioGroup, volume);
    return channel;
}

SoundChannel* SoundManager::PlayLoopeableUISound(std::shared_ptr<Engine::AudioClip> audioClip, float volume)
{
    bool reused = false;
    SoundChannel* channel = TakeChannel(uiChannels, "UI-", reused);
    // A looping sound keeps its channel out of the free ones until it is stopped, either through
    // the returned pointer or by StopAllUISounds.
    channel->Play2dLoopingAudioClip(std::move(audioClip), uiAudioGroup, volume, 0.0f);
    return channel;
}

SoundChannel* SoundManager::PlayFxSound(std::shared_ptr<Engine::AudioClip> audioClip,
                                        const Engine::Transform& transform, float volume)
{
    return PlayFxSound(std::move(audioClip), transform.position(), volume);
}

SoundChannel* SoundManager::PlayFxSound(std::shared_ptr<Engine::AudioClip> audioClip, const glm::vec3& position,
                                        float volume)
{
    bool reused = false;
    SoundChannel* channel = TakeChannel(fxChannels, "Fx-", reused);
    // The channel is moved before it plays, so the sound does not start at the place of its
    // previous effect.
    channel->transform().SetPosition(position);
    channel->Play3dAudioClip(std::move(audioClip), fxAudioGroup, minDistance3dSound, maxDistance3dSound, volume);
    return channel;
}

SoundChannel* SoundManager::PlayMusicSound(std::shared_ptr<Engine::AudioClip> audioClip, float volume, float progress)
{
    bool reused = false;
    SoundChannel* channel = TakeChannel(musicChannels, "Music-", reused);
    if (reused) {
        // A free channel can still carry fade settings from its last sound, so they are cleared
        // before the new music starts.
        channel->StopAllFades(1.0f);
        channel->Stop();
    }
    channel->Play2dLoopingAudioClip(std::move(audioClip), musicAudioGroup, volume, progress);
    return channel;
}

// Stops looping and one-shot sounds alike. The channels stay in the pool for later requests.
void SoundManager::StopAllUISounds()
{
    for (auto& ref : uiChannels)
        if (SoundChannel* c = ref.get())
            c->Stop();
}

} // namespace Corvane::Sound
