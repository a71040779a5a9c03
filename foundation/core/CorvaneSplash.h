#pragma once
// The maker's splash: plays its sound, shows its camera and object, reports the animation's end.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class AudioClip;
}

namespace Corvane::Splash {

class CorvaneSplash : public Engine::Behaviour
{
public:
    // The camera that draws the splash (any behaviour that can be switched on and off).
    Engine::Ref<Engine::Behaviour> SplashCamera;
    std::shared_ptr<Engine::AudioClip> CorvFx;

    void Initialize(std::function<void(std::shared_ptr<Engine::AudioClip>)> onPlaySfx,
                    std::function<void()> onSplashEnded);
    void Show(bool show);
    // Called by an event at the end of the splash animation.
    void OnSplashAnimEnded();

private:
    std::function<void(std::shared_ptr<Engine::AudioClip>)> _onPlaySfx;
    std::function<void()> _onSplashEnded;
};

} // namespace Corvane::Splash
