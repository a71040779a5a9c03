#pragma once
// A graphic that shows a whole texture (or a part of it by uvRect), such as a render texture.
#include <memory>

#include "engine/render/Rect.h"
#include "engine/ui/Graphic.h"

namespace Engine {
class Texture;
}

namespace Engine::UI {

class RawImage : public Graphic
{
public:
    std::string TypeName() const override { return "RawImage"; }

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    std::shared_ptr<Texture> mainTexture() const override { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture);
    Rect uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& r);
    // Sizes the rectangle to the texture's pixel size times the uv rectangle.
    void SetNativeSize();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

} // namespace Engine::UI
