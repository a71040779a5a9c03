#pragma once
// Plays one clip picked at random at its object's position when the object starts.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Corvane::Sound {

class PlayRandomSoundOnStart : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "PlayRandomSoundOnStart"; }
    void Start() override;

    std::vector<std::shared_ptr<Engine::AudioClip>> audioClips;
    float minVolume = 1;
    float maxVolume = 1;
    float minPitch = 1;
    float maxPitch = 1;
};

} // namespace Corvane::Sound
