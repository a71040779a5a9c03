/*
 * Drives one audio source through play, fade and stop. The Play methods share BeginPlay, which
 * activates the object and clears earlier fade state; Update then advances the fade and notices
 * when the sound has ended. Stop releases the clip and deactivates the object, leaving the channel
 * available for another sound. Fade calls only record start, end and duration, and Update does the
 * actual volume steps.
 */
#include "presentation/sound/SoundChannel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace Corvane::Sound {

void SoundChannel::Awake()
{
    // An audio source already on the object is reused, so its settings carry over until BeginPlay
    // sets them.
    auto* s = gameObject().GetComponent<Engine::AudioSource>();
    if (!s)
        s = gameObject().AddComponent<Engine::AudioSource>();
    source_ = s;
}

Engine::AudioSource* SoundChannel::source() const
{
    return source_.get();
}

bool SoundChannel::Available() const
{
    auto* s = source();
    // A channel without a source counts as available too.
    return !s || !s->isPlaying();
}

float SoundChannel::ProgressTime() const
{
    auto* s = source();
    return s ? s->time() : 0.0f;
}

float SoundChannel::Volume() const
{
    auto* s = source();
    return s ? s->volume() : 0.0f;
}

void SoundChannel::SetVolume(float volume)
{
    // Remembers the level asked for, as the goal of a later FadeIn without a volume. NaN and
    // infinity count as 0.
    askedVolume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (auto* s = source())
        s->SetVolume(volume);
}

void SoundChannel::SetPitch(float pitch)
{
    if (auto* s = source())
        s->SetPitch(pitch);
}

void SoundChannel::BeginPlay(std::shared_ptr<Engine::AudioClip> clip,
                             const std::shared_ptr<Engine::AudioMixerGroup>& group, float volume, bool spatial,
                             bool loop)
{
    // Undoes the deactivation done by Stop.
    gameObject().SetActive(true);
    auto* s = source();
    if (!s)
        return;
    s->SetSpatialBlend(spatial ? 1.0f : 0.0f);
    s->SetOutputAudioMixerGroup(group);
    s->SetLoop(loop);
    SetVolume(volume);
    // Pitch and fade state may be left over from the previous sound, so both are reset here.
    s->SetPitch(1.0f);
    audioClip = std::move(clip);
    state = SoundChannelState::Normal;
    stateTime = 0;
}

void SoundChannel::Play2dAudioClip(std::shared_ptr<Engine::AudioClip> clip,
                                   std::shared_ptr<Engine::AudioMixerGroup> audioGroup, float volume)
{
    // BeginPlay gets its own copy of the pointer, so clip is still valid for the call below.
    BeginPlay(clip, audioGroup, volume, false, false);
    if (auto* s = source(); s && clip)
        s->PlayOneShot(clip);
}

void SoundChannel::Play2dLoopingAudioClip(std::shared_ptr<Engine::AudioClip> clip,
                                          std::shared_ptr<Engine::AudioMixerGroup> audioGroup, float volume,
                                          float progress)
{
    BeginPlay(clip, audioGroup, volume, false, true);
    if (auto* s = source()) {
        s->SetClip(clip);
        s->SetTime(progress);
        s->Play();
    }
}

void SoundChannel::Play3dAudioClip(std::shared_ptr<Engine::AudioClip> clip,
                                   std::shared_ptr<Engine::AudioMixerGroup> audioGroup, float minDistance,
                                   float maxDistance, float volume)
{
    BeginPlay(clip, audioGroup, volume, true, false);
    if (auto* s = source()) {
        s->SetMinDistance(minDistance);
        s->SetMaxDistance(maxDistance);
        if (clip)
            s->PlayOneShot(clip);
    }
}

float SoundChannel::FadeFraction() const
{
    // A fade of no length is already over.
    if (!(fadeTime > 0))
        return 1.0f;
    return std::clamp(stateTime / fadeTime, 0.0f, 1.0f);
}

void SoundChannel::Update()
{
    auto* s = source();
    // This is how a sound that has run out is cleaned up: the first Update after it ends frees the
    // channel.
    if (!s || !s->isPlaying()) {
        Stop();
        return;
    }
    stateTime += Engine::Time::unscaledDeltaTime();
    if (state == SoundChannelState::Normal)
        return;
    float t = FadeFraction();
    // Fading out from 0.8 over 2 s gives 0.6 after 0.5 s. The value goes straight to the source,
    // so askedVolume_ keeps the level asked for.
    s->SetVolume(t >= 1.0f ? fadeTo : fadeFrom + (fadeTo - fadeFrom) * t);
    if (stateTime >= fadeTime || !(fadeTime > 0)) {
        // A finished fade-in carries on as normal play, while a finished fade-out ends the sound.
        if (state == SoundChannelState::FadeIn)
            state = SoundChannelState::Normal;
        else
            Stop();
    }
}

void SoundChannel::Stop()
{
    audioClip.reset();
    state = SoundChannelState::Normal;
    if (auto* s = source()) {
        s->Stop();
        s->SetClip(nullptr);
    }
    // Needed even without a source, since the object would otherwise stay active.
    gameObject().SetActive(false);
}

void SoundChannel::StopAllFades(float volume)
{
    state = SoundChannelState::Normal;
    SetVolume(volume);
}

void SoundChannel::FadeOut(float time)
{
    state = SoundChannelState::FadeOut;
    stateTime = 0;
    // Starting from the present volume lets a fade-out interrupt a fade-in without a jump.
    fadeFrom = Volume();
    fadeTo = 0;
    fadeTime = time;
}

void SoundChannel::FadeIn(float time)
{
    FadeIn(time, askedVolume_);
}

void SoundChannel::FadeIn(float time, float volume)
{
    // Limited just as in SetVolume, because Update writes fadeTo to the source as it is.
    float target = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    state = SoundChannelState::FadeIn;
    stateTime = 0;
    fadeFrom = 0;
    fadeTo = target;
    fadeTime = time;
    askedVolume_ = target;
    // Silences the source now, so nothing is heard at the old volume before the first Update.
    if (auto* s = source())
        s->SetVolume(0.0f);
}

} // namespace Corvane::Sound
