#pragma once
// One pooled audio source with volume fades on unscaled time. It stops (and goes back to its
// pool) when its sound ends, is stopped, or finishes fading out.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace Corvane::Sound {

class SoundChannel : public Engine::Behaviour
{
public:
    enum class SoundChannelState
    {
        Normal = 0,
        FadeIn = 1,
        FadeOut = 2,
    };

    std::string TypeName() const override { return "SoundChannel"; }
    void Awake() override;
    void Update() override;

    // Free: its source plays nothing.
    bool Available() const;
    const std::shared_ptr<Engine::AudioClip>& AudioClip() const { return audioClip; }
    float ProgressTime() const;
    Engine::AudioSource* source() const;

    void SetVolume(float volume);
    void SetPitch(float pitch);
    float Volume() const;

    void Play2dAudioClip(std::shared_ptr<Engine::AudioClip> clip, std::shared_ptr<Engine::AudioMixerGroup> audioGroup,
                         float volume);
    void Play2dLoopingAudioClip(std::shared_ptr<Engine::AudioClip> clip,
                                std::shared_ptr<Engine::AudioMixerGroup> audioGroup, float volume, float progress);
    void Play3dAudioClip(std::shared_ptr<Engine::AudioClip> clip, std::shared_ptr<Engine::AudioMixerGroup> audioGroup,
                         float minDistance, float maxDistance, float volume);

    void Stop();
    void StopAllFades(float volume);
    void FadeOut(float time);
    // From silence up to the volume the sound was asked for (its play, SetVolume or StopAllFades volume).
    void FadeIn(float time);
    void FadeIn(float time, float volume);

    SoundChannelState state = SoundChannelState::Normal;
    float stateTime = 0;
    float fadeFrom = 0;
    float fadeTo = 0;
    float fadeTime = 0;
    std::shared_ptr<Engine::AudioClip> audioClip;

private:
    void BeginPlay(std::shared_ptr<Engine::AudioClip> clip, const std::shared_ptr<Engine::AudioMixerGroup>& group,
                   float volume, bool spatial, bool loop);
    float FadeFraction() const;

    Engine::Ref<Engine::AudioSource> source_;
    float askedVolume_ = 1.0f;
};

} // namespace Corvane::Sound
