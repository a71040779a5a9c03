/*
 * Cuts a pixel rectangle out of a texture and converts it to world units. Create stores the
 * rectangle after clipping, and the bounds and the border limits are both worked out from that
 * stored rectangle.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/render/Texture2D.h"

namespace Engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const glm::vec2& pivot,
                                       float pixelsPerUnit)
{
    if (!texture)
        return nullptr;
    auto s = std::make_shared<Sprite>();
    float x = std::clamp(rect.x, 0.0f, static_cast<float>(texture->width()));
    float y = std::clamp(rect.y, 0.0f, static_cast<float>(texture->height()));
    float w = std::clamp(rect.width, 0.0f, texture->width() - x);
    float h = std::clamp(rect.height, 0.0f, texture->height() - y);
    s->rect_ = Rect(x, y, w, h);
    // Uses the clipped size, so 0.5, 0.5 stays the centre of what is left.
    s->pivot_ = glm::vec2(pivot.x * w, pivot.y * h);
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
    s->texture_ = std::move(texture);
    s->SetName(s->texture_->name());
    return s;
}

Bounds Sprite::bounds() const
{
    glm::vec2 size = rect_.size() / pixelsPerUnit_;
    // A 100x50 sprite with its pivot at the lower-left corner and 100 pixels per unit gets its
    // centre at 0.5, 0.25.
    glm::vec2 center = (rect_.size() * 0.5f - pivot_) / pixelsPerUnit_;
    return Bounds(glm::vec3(center, 0.0f), glm::vec3(size, 0.0f));
}

void Sprite::SetBorder(const glm::vec4& border)
{
    glm::vec4 b = glm::max(border, glm::vec4(0.0f));
    // Shrinks both edges by one factor: 30 and 90 on a width of 60 become 15 and 45.
    auto fit = [](float& lo, float& hi, float size) {
        if (lo + hi > size) {
            float k = size / (lo + hi);
            lo *= k;
            hi *= k;
        }
    };
    fit(b.x, b.z, rect_.width);
    fit(b.y, b.w, rect_.height);
    border_ = b;
}

} // namespace Engine
