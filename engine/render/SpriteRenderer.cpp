/*
 * Gives new sprite renderers one common material and works out world bounds from the sprite and
 * the transform, using a zero-size local box when there is no sprite.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"

namespace Engine {

SpriteRenderer::SpriteRenderer()
{
    // Built by the first constructor call and kept for the life of the process.
    static auto* shared = [] {
        auto m = std::make_shared<Material>(Shader::Find("Sprites/Default"));
        m->SetName("Sprites-Default");
        return new std::shared_ptr<Material>(m);
    }();
    SetSharedMaterial(*shared);
}

Bounds SpriteRenderer::bounds() const
{
    Bounds local = sprite_ ? sprite_->bounds() : Bounds({}, glm::vec3(0));
    return local.Transformed(transform().localToWorldMatrix());
}

} // namespace Engine
