#pragma once
// What the start-up sound components share: an effect at a place with a random volume and pitch.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"

namespace Corvane::Sound {

void PlayEffectOnStart(const Engine::Transform& where, std::shared_ptr<Engine::AudioClip> clip, float minVolume,
                       float maxVolume, float minPitch, float maxPitch);

} // namespace Corvane::Sound
