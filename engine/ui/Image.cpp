/*
 * Turns a sprite, or a plain rectangle, into quads for the graphic's mesh. Setters store a value
 * and mark the vertices dirty; OnPopulateMesh later works out the rectangle and the uv range,
 * adjusts them for aspect and fill, and adds one quad or hands over to the sliced or tiled helper.
 * Drawing reads overrideSprite(), so clearing the override brings the stored sprite back.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void Image::SetSprite(std::shared_ptr<Sprite> sprite)
{
    sprite_ = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetOverrideSprite(std::shared_ptr<Sprite> sprite)
{
    overrideSprite_ = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetType(Type type)
{
    type_ = type;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool preserve)
{
    preserveAspect_ = preserve;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount)
{
    fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
    SetVerticesDirty();
}

void Image::SetNativeSize()
{
    const auto& s = overrideSprite();
    RectTransform* rt = rectTransform();
    if (!s || !rt)
        return;
    // With both anchors together the parent's size adds nothing to the rectangle, so the size
    // delta is its whole size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s->rect().size());
}

std::shared_ptr<Texture> Image::mainTexture() const
{
    const auto& s = overrideSprite();
    return s ? s->texture() : nullptr;
}

namespace {

// Nine quads: the corners keep their pixel size (shrunk when the rectangle is smaller), the edges and
// the centre stretch.
void AddSliced(VertexHelper& vh, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
               const glm::vec4& border, const glm::vec2& spriteSize, const Color& color)
{
    glm::vec2 size = max - min;
    glm::vec2 lo(border.x, border.y), hi(border.z, border.w);
    // Borders of 30 and 30 on a width of 40 are scaled by 40 / 60 to 20 and 20, so they meet
    // instead of crossing. The uvs below use the unscaled border, so each corner shows its full
    // picture, only smaller.
    for (int axis = 0; axis < 2; ++axis)
        if (lo[axis] + hi[axis] > size[axis] && lo[axis] + hi[axis] > 0) {
            float k = size[axis] / (lo[axis] + hi[axis]);
            lo[axis] *= k;
            hi[axis] *= k;
        }
    glm::vec2 uvSize = uvMax - uvMin;
    glm::vec2 p[4] = {min, min + lo, max - hi, max};
    glm::vec2 uv[4] = {uvMin, uvMin + uvSize * glm::vec2(border.x, border.y) / spriteSize,
                       uvMax - uvSize * glm::vec2(border.z, border.w) / spriteSize, uvMax};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            glm::vec2 a(p[x].x, p[y].y), b(p[x + 1].x, p[y + 1].y);
            // A zero border or a centre with no room left gives an empty strip, which adds no
            // quad.
            if (b.x - a.x <= 0 || b.y - a.y <= 0)
                continue;
            vh.AddQuad(a, b, color, glm::vec2(uv[x].x, uv[y].y), glm::vec2(uv[x + 1].x, uv[y + 1].y));
        }
}

// The sprite repeated at its pixel size from the lower-left corner; the last row and column are cut.
void AddTiled(VertexHelper& vh, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec2& tile,
              const Color& color)
{
    constexpr int MaxTiles = 10000;
    glm::vec2 size = max - min;
    if (tile.x <= 0 || tile.y <= 0 || size.x <= 0 || size.y <= 0)
        return;
    glm::vec2 count = glm::ceil(size / tile);
    // Bounds the mesh size: 1000 x 1000 with tiles of 5 x 5 would need 40000 quads, so the sprite
    // is stretched over a single one instead.
    if (count.x * count.y > MaxTiles) {
        vh.AddQuad(min, max, color, uvMin, uvMax);
        return;
    }
    for (float y = min.y; y < max.y; y += tile.y)
        for (float x = min.x; x < max.x; x += tile.x) {
            glm::vec2 lo(x, y), hi = glm::min(lo + tile, max);
            // The uv range is cut by the same share as the tile: at width 250 with tiles of 100,
            // the third is 50 wide and shows half the sprite, unsqueezed.
            glm::vec2 share = (hi - lo) / tile;
            vh.AddQuad(lo, hi, color, uvMin, uvMin + (uvMax - uvMin) * share);
        }
}

} // namespace

void Image::OnPopulateMesh(VertexHelper& vh)
{
    RectTransform* rt = rectTransform();
    if (!rt)
        return;
    Rect r = rt->rect();
    glm::vec2 min(r.xMin(), r.yMin());
    glm::vec2 max(r.xMax(), r.yMax());
    glm::vec2 uvMin(0.0f), uvMax(1.0f);
    const auto& s = overrideSprite();
    // Without a usable texture the uvs stay 0 to 1; the size checks prevent a division by zero.
    if (s && s->texture() && s->texture()->width() > 0 && s->texture()->height() > 0) {
        glm::vec2 tex(static_cast<float>(s->texture()->width()), static_cast<float>(s->texture()->height()));
        uvMin = s->rect().position() / tex;
        uvMax = (s->rect().position() + s->rect().size()) / tex;
    }
    if (preserveAspect_ && s && s->rect().width > 0 && s->rect().height > 0) {
        float spriteRatio = s->rect().width / s->rect().height;
        glm::vec2 size = max - min;
        // A square sprite in 200 x 100 gets w = 100, and the 100 left over is shared out by the
        // pivot: at 0.5, min.x moves by 50.
        if (size.y > 0 && size.x / size.y > spriteRatio) {
            float w = size.y * spriteRatio;
            min.x += (size.x - w) * rt->pivot().x;
            max.x = min.x + w;
        } else if (size.x > 0) {
            float h = size.x / spriteRatio;
            min.y += (size.y - h) * rt->pivot().y;
            max.y = min.y + h;
        }
    }
    // Comes after the aspect fit, so the share is taken of the fitted rectangle. Position and uv
    // are cut alike, which crops the picture from its max side instead of squeezing it.
    if (type_ == Type::Filled) {
        if (fillAmount_ <= 0.0f)
            return;
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        max[axis] = min[axis] + (max[axis] - min[axis]) * fillAmount_;
        uvMax[axis] = uvMin[axis] + (uvMax[axis] - uvMin[axis]) * fillAmount_;
    }
    // A sliced image without a border falls through to the single quad at the end. The size checks
    // protect the division by the sprite size in AddSliced.
    if (type_ == Type::Sliced && s && s->border() != glm::vec4(0.0f) && s->rect().width > 0 && s->rect().height > 0) {
        AddSliced(vh, min, max, uvMin, uvMax, s->border(), s->rect().size(), color());
        return;
    }
    if (type_ == Type::Tiled && s) {
        AddTiled(vh, min, max, uvMin, uvMax, s->rect().size(), color());
        return;
    }
    vh.AddQuad(min, max, color(), uvMin, uvMax);
}

} // namespace Engine::UI
