#pragma once
// A region of a texture with a pivot, drawn by sprite renderers and images.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"
#include "engine/render/Rect.h"

namespace Engine {

class Texture2D;

class Sprite : public Object
{
public:
    // pivot is relative to the rectangle (0.5, 0.5 the centre); the region is clipped to the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const glm::vec2& pivot = glm::vec2(0.5f), float pixelsPerUnit = 100.0f);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    // The pivot in pixels from the rectangle's lower-left corner.
    glm::vec2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The edges kept unscaled when the sprite is drawn sliced: left, bottom, right, top in pixels.
    glm::vec4 border() const { return border_; }
    // Negative values count as 0; each pair is cut down to fit the rectangle.
    void SetBorder(const glm::vec4& border);
    // The size in world units around the pivot.
    Bounds bounds() const;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    glm::vec2 pivot_{0.0f};
    float pixelsPerUnit_ = 100.0f;
    glm::vec4 border_{0.0f};
};

} // namespace Engine
