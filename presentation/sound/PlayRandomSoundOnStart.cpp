/*
 * Draws one entry from the clip list at start and plays it within the configured volume and pitch
 * ranges.
 */
#include "presentation/sound/PlayRandomSoundOnStart.h"

#include "engine/core/Random.h"
#include "presentation/sound/SoundStartPlayer.h"

namespace Corvane::Sound {

void PlayRandomSoundOnStart::Start()
{
    if (audioClips.empty())
        return;
    int index = Engine::Random::Range(0, static_cast<int>(audioClips.size()));
    // An empty slot that is drawn means silence; there is no second draw.
    if (auto clip = audioClips[static_cast<std::size_t>(index)])
        PlayEffectOnStart(transform(), clip, minVolume, maxVolume, minPitch, maxPitch);
}

} // namespace Corvane::Sound
