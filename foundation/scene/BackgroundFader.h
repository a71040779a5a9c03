#pragma once
// A two-colour background: the renderer's own material gets "_Color" and "_Color2".
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace Engine {
class Material;
class SpriteRenderer;
} // namespace Engine

namespace Game::Utils {

class BackgroundFader : public Engine::Behaviour
{
public:
    void Awake() override;
    void UpdateColor(const Engine::Color& c1, const Engine::Color& c2);

    Engine::Ref<Engine::SpriteRenderer> background;
    Engine::Color color1 = Engine::Color::white();
    Engine::Color color2 = Engine::Color::white();
    std::shared_ptr<Engine::Material> gradientProxy;
};

} // namespace Game::Utils
