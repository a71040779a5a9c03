#pragma once
// Forwards an animation event's sound name to a target.
#include <string>

#include "engine/core/Component.h"

namespace Corvane::Sound {

class SoundPlayerProxyTarget;

class AnimationEventSoundPlayerProxy : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "AnimationEventSoundPlayerProxy"; }
    // The target must outlive this component or be cleared with SetTarget(nullptr).
    void SetTarget(SoundPlayerProxyTarget* target) { this->target = target; }
    void PlaySound(const std::string& name);

    SoundPlayerProxyTarget* target = nullptr;
};

} // namespace Corvane::Sound
