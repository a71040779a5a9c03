#pragma once
// Plays an effect at its object's position when the object starts, at a random volume and pitch.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Corvane::Sound {

class PlaySoundOnStart : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "PlaySoundOnStart"; }
    void Start() override;

    std::shared_ptr<Engine::AudioClip> audioClip;
    float minVolume = 1;
    float maxVolume = 1;
    float minPitch = 1;
    float maxPitch = 1;
};

} // namespace Corvane::Sound
