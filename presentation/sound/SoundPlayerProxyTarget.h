#pragma once
#include <string>

namespace Corvane::Sound {

// Receives sound requests forwarded from animation events.
class SoundPlayerProxyTarget
{
public:
    virtual ~SoundPlayerProxyTarget() = default;
    virtual void PlaySound(const std::string& name) = 0;
};

} // namespace Corvane::Sound
