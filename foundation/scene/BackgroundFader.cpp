#include "foundation/scene/BackgroundFader.h"

#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"

namespace Game::Utils {

void BackgroundFader::Awake()
{
    UpdateColor(color1, color2);
}

void BackgroundFader::UpdateColor(const Engine::Color& c1, const Engine::Color& c2)
{
    color1 = c1;
    color2 = c2;
    Engine::SpriteRenderer* r = background.get();
    if (!r)
        return; // not wired yet: the colours are kept for the next call
    gradientProxy = r->material();
    gradientProxy->SetColor("_Color", c1);
    gradientProxy->SetColor("_Color2", c2);
}

} // namespace Game::Utils
