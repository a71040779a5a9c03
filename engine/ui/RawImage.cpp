/*
 * Draws the texture as a single quad over the object's rectangle, with the uv rectangle's corners
 * on the quad's corners.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void RawImage::SetTexture(std::shared_ptr<Texture> texture)
{
    texture_ = std::move(texture);
    SetVerticesDirty();
}

void RawImage::SetUvRect(const Rect& r)
{
    uvRect_ = r;
    SetVerticesDirty();
}

void RawImage::SetNativeSize()
{
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt)
        return;
    // With the anchors on one point the size delta is the whole size: 256 pixels at uv width 0.5
    // give 128.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(glm::vec2(texture_->width() * uvRect_.width, texture_->height() * uvRect_.height));
}

void RawImage::OnPopulateMesh(VertexHelper& vh)
{
    RectTransform* rt = rectTransform();
    if (!rt)
        return;
    Rect r = rt->rect();
    vh.AddQuad(glm::vec2(r.xMin(), r.yMin()), glm::vec2(r.xMax(), r.yMax()), color(), uvRect_.position(),
               uvRect_.position() + uvRect_.size());
}

} // namespace Engine::UI
