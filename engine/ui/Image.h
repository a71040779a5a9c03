#pragma once
// A graphic that shows a sprite (or a plain rectangle of its colour without one).
#include <memory>

#include "engine/ui/Graphic.h"

namespace Engine {
class Sprite;
}

namespace Engine::UI {

class Image : public Graphic
{
public:
    enum class Type
    {
        Simple,
        Sliced,
        Tiled,
        Filled,
    };
    enum class FillMethod
    {
        Horizontal,
        Vertical,
    };

    std::string TypeName() const override { return "Image"; }

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite);
    // Shown in place of sprite() while set.
    const std::shared_ptr<Sprite>& overrideSprite() const { return overrideSprite_ ? overrideSprite_ : sprite_; }
    void SetOverrideSprite(std::shared_ptr<Sprite> sprite);
    Type type() const { return type_; }
    void SetType(Type type);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve);
    // Filled images: the shown share 0..1 along the fill method.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    FillMethod fillMethod = FillMethod::Horizontal;

    // Sizes the rectangle to the sprite's pixel size (nothing without a sprite).
    void SetNativeSize();
    std::shared_ptr<Texture> mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Sprite> sprite_;
    std::shared_ptr<Sprite> overrideSprite_;
    Type type_ = Type::Simple;
    bool preserveAspect_ = false;
    float fillAmount_ = 1.0f;
};

} // namespace Engine::UI
