/*
 * Connects the splash to its owner through two optional callbacks, one for the sound and one for
 * the end. Initialize must come before Show for the sound to be requested.
 */
#include "foundation/core/CorvaneSplash.h"

#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/SceneObject.h"

namespace Corvane::Splash {

void CorvaneSplash::Initialize(std::function<void(std::shared_ptr<Engine::AudioClip>)> onPlaySfx,
                               std::function<void()> onSplashEnded)
{
    _onPlaySfx = std::move(onPlaySfx);
    _onSplashEnded = std::move(onSplashEnded);
}

void CorvaneSplash::Show(bool show)
{
    // Hiding requests no sound, but still switches off the camera and object below.
    if (show && _onPlaySfx)
        _onPlaySfx(CorvFx);
    if (auto* camera = SplashCamera.get())
        camera->SetEnabled(show);
    gameObject().SetActive(show);
}

void CorvaneSplash::OnSplashAnimEnded()
{
    if (_onSplashEnded)
        _onSplashEnded();
}

} // namespace Corvane::Splash
