/*
 * Turns the glitch effect on or off and starts with it off, because Awake passes false. Either
 * reference may be unset, in which case its part is skipped.
 */
#include "foundation/scene/CameraGlitchController.h"

#include "engine/core/SceneObject.h"
#include "engine/render/GlitchEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

namespace Game::Utils {

void CameraGlitchController::Awake()
{
    SetEnableGlitch(false);
}

void CameraGlitchController::SetEnableGlitch(bool enable)
{
    if (Engine::GlitchEffect* e = effect.get())
        e->SetEnabled(enable);
    // Ignores enable on purpose of the shown rule: both calls leave the sprite's object inactive.
    if (Engine::MeshRenderer* s = glitchSprite.get())
        s->gameObject().SetActive(false);
}

bool CameraGlitchController::GlitchEnabled() const
{
    Engine::GlitchEffect* e = effect.get();
    return e && e->enabled();
}

void CameraGlitchController::SetTexture(std::shared_ptr<Engine::Texture2D> texture)
{
    // Without a sprite the texture is dropped, not kept for later.
    if (Engine::MeshRenderer* s = glitchSprite.get())
        s->material()->SetMainTexture(std::move(texture));
}

} // namespace Game::Utils
