#pragma once
// Switches the camera's glitch effect; the glitch sprite's object is hidden either way.
#include <memory>

#include "engine/core/Component.h"

namespace Engine {
class GlitchEffect;
class MeshRenderer;
class Texture2D;
} // namespace Engine

namespace Game::Utils {

class CameraGlitchController : public Engine::Behaviour
{
public:
    void Awake() override;
    void SetEnableGlitch(bool enable);
    bool GlitchEnabled() const;
    void SetTexture(std::shared_ptr<Engine::Texture2D> texture);

    Engine::Ref<Engine::GlitchEffect> effect;
    Engine::Ref<Engine::MeshRenderer> glitchSprite;
};

} // namespace Game::Utils
