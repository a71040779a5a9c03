/*
 * Passes the sound name of an animation event on to the target, or logs a warning and drops it
 * when none is set.
 */
#include "presentation/sound/AnimationEventSoundPlayerProxy.h"

#include "engine/log/Debug.h"
#include "presentation/sound/SoundPlayerProxyTarget.h"

namespace Corvane::Sound {

void AnimationEventSoundPlayerProxy::PlaySound(const std::string& name)
{
    if (!target) {
        Engine::Debug::LogWarning("Missing sound player proxy target", ToString());
        return;
    }
    target->PlaySound(name);
}

} // namespace Corvane::Sound
