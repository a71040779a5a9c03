/*
 * Lets the base image build its mesh, then squeezes it into one half of the rect and appends a
 * reflected copy, once per enabled axis. With both axes on, the second pass works on the first
 * one's output, so 4 vertices become 8 and then 16.
 */
#include "presentation/ui/UIImageExtended.h"

#include "engine/ui/RectTransform.h"

namespace Corvane::UI {

void UIImageExtended::OnPopulateMesh(Engine::UI::VertexHelper& vh)
{
    Image::OnPopulateMesh(vh);
    UpdateMirror(vh);
}

namespace {

// Halves every vertex towards an edge and appends its reflection; triangles for the copies.
template <typename Fold> void Mirror(Engine::UI::VertexHelper& vh, Fold fold)
{
    // Taken before the loop because AddVert grows the count.
    int n = vh.currentVertCount();
    for (int i = 0; i < n; ++i) {
        Engine::UI::UIVertex v = vh.PopulateUIVertex(i);
        Engine::UI::UIVertex copy = v;
        fold(v, copy);
        vh.SetUIVertex(v, i);
        vh.AddVert(copy);
    }
    // Assumes vertices come in quads of four: with n = 4 the copy gets triangles 4,5,6 and 6,7,4.
    for (int g = 0; n >= 4 && g < n / 4; ++g) {
        int k = n + 4 * g;
        vh.AddTriangle(k, k + 1, k + 2);
        vh.AddTriangle(k + 2, k + 3, k);
    }
}

} // namespace

void UIImageExtended::UpdateMirror(Engine::UI::VertexHelper& vh) const
{
    auto* rt = dynamic_cast<Engine::UI::RectTransform*>(&transform());
    if (!rt)
        return;
    Engine::Rect r = rt->rect();
    if (m_MirrorHorizontal)
        Mirror(vh, [&](Engine::UI::UIVertex& v, Engine::UI::UIVertex& copy) {
            // In a rect from 0 to 100, x = 100 moves to 50 with its copy at 50, and x = 0 stays
            // with its copy at 100.
            float x1 = v.position.x - (v.position.x - r.xMin()) * 0.5f;
            v.position.x = x1;
            copy.position.x = 2.0f * r.center().x - x1;
        });
    if (m_MirrorVeritical)
        Mirror(vh, [&](Engine::UI::UIVertex& v, Engine::UI::UIVertex& copy) {
            float y1 = v.position.y + (r.yMax() - v.position.y) * 0.5f;
            v.position.y = y1;
            copy.position.y = 2.0f * r.center().y - y1;
        });
}

} // namespace Corvane::UI
