/*
 * Tints a graphic's mesh by where each vertex lies between the lowest and highest coordinate found
 * on one axis. The setters and the enable and disable hooks only mark the graphic's vertices
 * dirty; the tint is applied in ModifyMesh.
 */
#include "engine/ui/UIGradient.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace Engine::UI {

void UIGradient::SetGradient(const Gradient& gradient)
{
    gradient_ = gradient;
    Redraw();
}

void UIGradient::SetDirection(Direction direction)
{
    direction_ = direction;
    Redraw();
}

void UIGradient::Redraw()
{
    if (auto* g = gameObject().GetComponent<Graphic>())
        g->SetVerticesDirty();
}

void UIGradient::OnEnable()
{
    Redraw();
}

void UIGradient::OnDisable()
{
    Redraw();
}

void UIGradient::ModifyMesh(VertexHelper& vh)
{
    if (vh.currentVertCount() == 0)
        return;
    const int axis = direction_ == Direction::Vertical ? 1 : 0;
    float lo = vh.vertices()[0].position[axis], hi = lo;
    for (const UIVertex& v : vh.vertices()) {
        lo = std::min(lo, v.position[axis]);
        hi = std::max(hi, v.position[axis]);
    }
    // With lo -50 and hi 150, a vertex at 0 takes time 0.25. A flat mesh has no span, so it takes
    // time 0 throughout.
    const float span = hi - lo;
    for (int i = 0; i < vh.currentVertCount(); ++i) {
        UIVertex v = vh.PopulateUIVertex(i);
        Color g = gradient_.Evaluate(span > 0 ? (v.position[axis] - lo) / span : 0.0f);
        v.color = Color(v.color.r * g.r, v.color.g * g.g, v.color.b * g.b, v.color.a * g.a);
        vh.SetUIVertex(v, i);
    }
}

} // namespace Engine::UI
