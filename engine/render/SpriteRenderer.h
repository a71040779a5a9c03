/*
 * Holds what is needed to draw one sprite in a scene: the picture, a colour and two mirror
 * switches. The setters just store their values, and bounds() is computed from the current sprite
 * on each call.
 */
#pragma once
#include <memory>

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

namespace Engine {

class Sprite;

class SpriteRenderer : public Renderer
{
public:
    // Starts with the shared "Sprites/Default" material.
    SpriteRenderer();

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    Color color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }

    Bounds bounds() const override;
    // Lets code holding a base Renderer pointer reach this type without a dynamic cast.
    SpriteRenderer* AsSpriteRenderer() override { return this; }

private:
    // May be null.
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
};

} // namespace Engine
