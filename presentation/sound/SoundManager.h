#pragma once
// Plays the game's sounds on pooled channels of three kinds (music, interface, effects), each
// routed to its mixer group, and keeps the player's volumes in the preferences.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Object.h"
#include "foundation/core/SceneBehaviourSingleton.h"
#include "presentation/sound/SoundChannel.h"

namespace Engine {
class Transform;
}

namespace Corvane::Sound {

class SoundManager : public Utils::SceneBehaviourSingleton<SoundManager>
{
public:
    using Pool = std::vector<Engine::Ref<SoundChannel>>;

    static constexpr float DB_ATTENUATIUON_MIN = -80.0f;
    static constexpr float DB_ATTENUATIUON_MAX = 0.0f;
    static constexpr float VOLUME_MIN = 0.0f;
    static constexpr float VOLUME_MAX = 1.0f;

    static constexpr const char* MUSIC_VOLUME_KEY = "musicVolume";
    static constexpr const char* UI_VOLUME_KEY = "uiVolume";
    static constexpr const char* FX_VOLUME_KEY = "fxVolume";

    std::string TypeName() const override { return "SoundManager"; }

    // Builds the pools (and the game's mixer when the scene set none).
    void Initialize() override;
    // Applies the stored volumes once, before the first frame.
    void Start() override;

    // The game's mixer: groups "UI", "FX" and "Music" under "Master", with the exposed
    // parameters "MasterVolume", "UIVolume", "FXVolume" and "MusicVolume".
    static std::shared_ptr<Engine::AudioMixer> CreateDefaultMixer();

    float MasterVolume() const;
    void SetMasterVolume(float volume);
    float MusicVolume() const;
    void SetMusicVolume(float volume);
    float UIVolume() const;
    void SetUIVolume(float volume);
    float FXVolume() const;
    void SetFXVolume(float volume);

    static float VolumeToDbAttenuation(float volume);
    static float DbAttenuationToVolume(float db);

    SoundChannel* PlayUISound(std::shared_ptr<Engine::AudioClip> audioClip, float volume);
    SoundChannel* PlayLoopeableUISound(std::shared_ptr<Engine::AudioClip> audioClip, float volume);
    // An effect at the transform's position at the time of the call (the sound does not follow it).
    SoundChannel* PlayFxSound(std::shared_ptr<Engine::AudioClip> audioClip, const Engine::Transform& transform,
                              float volume);
    SoundChannel* PlayFxSound(std::shared_ptr<Engine::AudioClip> audioClip, const glm::vec3& position, float volume);
    // Looping music from progress seconds.
    SoundChannel* PlayMusicSound(std::shared_ptr<Engine::AudioClip> audioClip, float volume, float progress);
    void StopAllUISounds();

    // The first live channel of the list whose source plays nothing.
    static SoundChannel* GetFreeChannel(const Pool& channels);
    SoundChannel* BuildSoundChannel(const std::string& name);

    std::shared_ptr<Engine::AudioMixer> audioMixer;
    std::shared_ptr<Engine::AudioMixerGroup> uiAudioGroup;
    std::shared_ptr<Engine::AudioMixerGroup> fxAudioGroup;
    std::shared_ptr<Engine::AudioMixerGroup> musicAudioGroup;
    int uiChannelsCount = 24;
    int fxChannelsCount = 24;
    int musicChannelsCount = 3;
    float minDistance3dSound = 25;
    float maxDistance3dSound = 100;
    Pool uiChannels;
    Pool fxChannels;
    Pool musicChannels;

private:
    float ReadVolume(const char* parameter) const;
    void StoreVolume(const char* key, const char* parameter, float volume);
    SoundChannel* TakeChannel(Pool& pool, const char* prefix, bool& reused);
    bool volumesApplied_ = false;
};

} // namespace Corvane::Sound
