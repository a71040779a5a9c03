#pragma once
// Children in a grid of fixed-size cells, filled row by row (or column by column) from a corner.
#include <glm/glm.hpp>

#include "engine/ui/LayoutGroup.h"

namespace Engine::UI {

class GridLayoutGroup : public LayoutGroup
{
public:
    enum class Corner
    {
        UpperLeft,
        UpperRight,
        LowerLeft,
        LowerRight,
    };
    enum class Axis
    {
        Horizontal,
        Vertical,
    };
    enum class Constraint
    {
        Flexible,
        FixedColumnCount,
        FixedRowCount,
    };

    std::string TypeName() const override { return "GridLayoutGroup"; }

    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    // At least 1.
    int constraintCount = 2;

    void SetLayout() override;
    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return preferredWidth(); }
    float minHeight() const override { return preferredHeight(); }

private:
    // Columns and rows for n children in the current rectangle.
    glm::ivec2 GridSize(int n) const;
};

} // namespace Engine::UI
