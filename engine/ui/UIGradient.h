#pragma once
// Colours a graphic's mesh with a gradient across its rectangle (multiplying the vertex colours).
#include "engine/core/Component.h"
#include "engine/core/Gradient.h"
#include "engine/ui/Graphic.h"

namespace Engine::UI {

class UIGradient : public Behaviour, public IMeshModifier
{
public:
    enum class Direction
    {
        Vertical,   // time 0 at the bottom, 1 at the top
        Horizontal, // time 0 at the left, 1 at the right
    };

    std::string TypeName() const override { return "UIGradient"; }

    const Gradient& gradient() const { return gradient_; }
    // Redraws the graphic.
    void SetGradient(const Gradient& gradient);
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);

    void ModifyMesh(VertexHelper& vh) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Redraw();
    Gradient gradient_;
    Direction direction_ = Direction::Vertical;
};

} // namespace Engine::UI
