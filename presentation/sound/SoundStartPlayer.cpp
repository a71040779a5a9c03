/*
 * Plays an effect through the sound manager and then varies it on the returned channel; without a
 * manager it does nothing.
 */
#include "presentation/sound/SoundStartPlayer.h"

#include "engine/core/Random.h"
#include "presentation/sound/SoundManager.h"

namespace Corvane::Sound {

void PlayEffectOnStart(const Engine::Transform& where, std::shared_ptr<Engine::AudioClip> clip, float minVolume,
                       float maxVolume, float minPitch, float maxPitch)
{
    SoundManager* manager = SoundManager::Instance();
    if (!manager)
        return;
    SoundChannel* channel = manager->PlayFxSound(std::move(clip), where, 1.0f);
    // Replaces the full volume passed to the play call with a random one from the given range.
    channel->SetVolume(Engine::Random::Range(minVolume, maxVolume));
    channel->SetPitch(Engine::Random::Range(minPitch, maxPitch));
}

} // namespace Corvane::Sound
