/*
 * Keeps a list of playing music channels by clip name and starts, fades and ducks them. PlayMusic
 * either keeps a listed piece going or takes a new channel from SoundManager and fades it in.
 * Stopping a piece starts its fade-out and drops it from the list at once, while the channel
 * finishes the fade by itself. Ducking runs as a routine that sets the volume of all listed
 * channels frame by frame.
 */
#include "presentation/sound/MusicManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "presentation/sound/SoundManager.h"

namespace Game::Sound {

using Corvane::Sound::SoundChannel;
using Corvane::Sound::SoundManager;

namespace {
// Exact at both ends: the fade loops compare against the end value and would never stop on a rounding error.
float Lerp(float a, float b, float t)
{
    // Written as a negated comparison so that a NaN fraction also yields the end value and the
    // fade loops finish.
    if (!(t < 1.0f))
        return b;
    if (!(t > 0.0f))
        return a;
    return a + (b - a) * t;
}
// Share of a fade done after elapsed seconds; a fade of no length is done at once.
float Fraction(float elapsed, float duration)
{
    return duration > 0 ? elapsed / duration : 1.0f;
}
} // namespace

void MusicManager::Initialize()
{
    playingSoundChannels_.clear();
}

void MusicManager::PlayMusic(const std::shared_ptr<Engine::AudioClip>& audioClip, bool shutAllOthers, float volume,
                             bool keepProgress, float fadeTime)
{
    if (!audioClip)
        return;
    float progress = 0;
    SoundChannel* current = nullptr;
    for (auto& [name, ref] : playingSoundChannels_) {
        SoundChannel* channel = ref.get();
        // The reference may have outlived its channel, so it is checked before use.
        if (!channel)
            continue;
        if (!current && channel->AudioClip() == audioClip) {
            current = channel;
            // Ends a fade that may still be running on the piece and puts it at the requested
            // volume right away.
            channel->StopAllFades(volume);
            continue;
        }
        // With several other pieces listed, the position of the last one visited is carried over.
        if (keepProgress)
            progress = channel->ProgressTime();
        if (shutAllOthers)
            channel->FadeOut(fadeTime);
    }
    // Only the wanted piece stays listed. Pieces now fading out are forgotten, so asking for one
    // of them again starts a new channel.
    if (shutAllOthers) {
        std::vector<Entry> kept;
        if (current)
            kept.emplace_back(current->AudioClip()->name(), current);
        playingSoundChannels_ = std::move(kept);
    }
    if (current)
        return;
    float length = audioClip->length();
    if (!(length > 0)) {
        progress = 0;
    } else if (progress > length) {
        // Whole lengths off, as long as more than one length is left.
        float rest = std::fmod(progress, length);
        progress = rest > 0 ? rest : length;
    }
    SoundManager* sounds = SoundManager::Instance();
    if (!sounds)
        return;
    SoundChannel* channel = sounds->PlayMusicSound(audioClip, volume, progress);
    // The fade-in sets the channel silent first, so the volume passed above serves as the level to
    // climb to.
    channel->FadeIn(fadeTime, volume);
    // The name can still be listed when its channel is gone or holds another clip object. Reusing
    // that entry keeps names unique in the list.
    auto existing = std::find_if(playingSoundChannels_.begin(), playingSoundChannels_.end(),
                                 [&](const Entry& e) { return e.first == audioClip->name(); });
    if (existing != playingSoundChannels_.end())
        existing->second = channel;
    else
        playingSoundChannels_.emplace_back(audioClip->name(), channel);
}

void MusicManager::StopMusic(const std::string& audioClipName, float fadeTime)
{
    auto it = std::find_if(playingSoundChannels_.begin(), playingSoundChannels_.end(),
                           [&](const Entry& e) { return e.first == audioClipName; });
    if (it == playingSoundChannels_.end())
        return;
    if (SoundChannel* channel = it->second.get())
        channel->FadeOut(fadeTime);
    // Once out of the list, the fading channel is no longer reached by SetMusicVolume or
    // ChannelOf.
    playingSoundChannels_.erase(it);
}

void MusicManager::StopAllMusic(float fadeTime)
{
    for (auto& [name, ref] : playingSoundChannels_)
        if (SoundChannel* channel = ref.get())
            channel->FadeOut(fadeTime);
    playingSoundChannels_.clear();
}

// A channel in the middle of a fade holds this value only until its next Update writes the fade's
// own volume.
void MusicManager::SetMusicVolume(float volume)
{
    for (auto& [name, ref] : playingSoundChannels_)
        if (SoundChannel* channel = ref.get())
            channel->SetVolume(volume);
}

SoundChannel* MusicManager::ChannelOf(const std::string& audioClipName) const
{
    for (auto& [name, ref] : playingSoundChannels_)
        if (name == audioClipName)
            return ref.get();
    return nullptr;
}

void MusicManager::PlayMusicFadeInAndOut(float minVolume, float durationOut, float silenceDuration, float durationIn)
{
    StartRoutine(FadeInAndOut(minVolume, durationOut, silenceDuration, durationIn));
}

// Assumes full volume at the start, whatever the channels were set to. With minVolume 0.2 and
// durationOut 2, one second gives 1 - 0.8 * 0.5 = 0.6, and two seconds give exactly 0.2, which
// ends the first loop.
Engine::Routine MusicManager::FadeInAndOut(float minVolume, float durationOut, float silenceDuration, float durationIn)
{
    const float maxVolume = 1.0f;
    float currentVolume = maxVolume;
    float currentTime = 0;
    while (currentVolume > minVolume) {
        currentTime += Engine::Time::unscaledDeltaTime();
        currentVolume = Lerp(maxVolume, minVolume, Fraction(currentTime, durationOut));
        SetMusicVolume(currentVolume);
        co_yield Engine::WaitForEndOfFrame{};
    }
    // Both fades advance by unscaled time, unlike this wait.
    co_yield Engine::WaitForSeconds{silenceDuration};
    currentTime = 0;
    // Stops within 0.05 of full volume, and the last call below closes the gap. With a minVolume
    // of 0.97 the loop does not run at all.
    while (std::abs(currentVolume - maxVolume) > 0.05f) {
        currentTime += Engine::Time::unscaledDeltaTime();
        currentVolume = Lerp(minVolume, maxVolume, Fraction(currentTime, durationIn));
        SetMusicVolume(currentVolume);
        co_yield Engine::WaitForEndOfFrame{};
    }
    SetMusicVolume(maxVolume);
}

} // namespace Game::Sound
