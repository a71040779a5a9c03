/*
 * Plays the configured clip once at start, and does nothing when no clip is set.
 */
#include "presentation/sound/PlaySoundOnStart.h"

#include "presentation/sound/SoundStartPlayer.h"

namespace Corvane::Sound {

void PlaySoundOnStart::Start()
{
    if (audioClip)
        PlayEffectOnStart(transform(), audioClip, minVolume, maxVolume, minPitch, maxPitch);
}

} // namespace Corvane::Sound
