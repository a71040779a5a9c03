/*
 * Guards an effect so that applying it again changes nothing.
 */
#include "player/effects/Effect.h"

#include "engine/log/Debug.h"

namespace Game::Api::Effects {

void Effect::Apply()
{
    if (_applied) {
        Engine::Debug::LogWarningFormat("Effect {0} already applied", Name());
        return;
    }
    ApplyOnce();
    // Set after ApplyOnce returns, so an effect that threw does not count as applied.
    _applied = true;
}

} // namespace Game::Api::Effects
