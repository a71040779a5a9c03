/*
 * Places the children in equal cells, setting both axes in one SetLayout pass. GridSize gives the
 * columns and rows that the constraint or the rectangle allows, and SetLayout trims them to the
 * cells in use before aligning the block. In flexible mode the preferred height depends on the
 * rectangle's current width, so the width must be settled first; the preferred width never reads
 * the rectangle.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Engine::UI {

glm::ivec2 GridLayoutGroup::GridSize(int n) const
{
    int count = std::max(1, constraintCount);
    RectTransform* rt = rectTransform();
    glm::vec2 size = rt ? rt->rect().size() : glm::vec2(0.0f);
    int x = 1, y = 1;
    if (constraint == Constraint::FixedColumnCount) {
        x = count;
        // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
        y = (n + x - 1) / x;
    } else if (constraint == Constraint::FixedRowCount) {
        y = count;
        x = (n + y - 1) / y;
    } else {
        float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
        // The last cell has no spacing after it, so one spacing is added before dividing: width
        // 320, cells of 100 and spacing 10 without padding give floor(330.001 / 110) = 3. The
        // 0.001 keeps an exact fit from losing a column to float error.
        x = stepX <= 0
                ? INT_MAX
                : std::max(1,
                           static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) / stepX)));
        y = stepY <= 0
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) / stepY)));
    }
    return {std::max(1, x), std::max(1, y)};
}

void GridLayoutGroup::SetLayout()
{
    auto children = rectChildren();
    int n = static_cast<int>(children.size());
    if (n == 0)
        return;
    glm::ivec2 grid = GridSize(n);
    // The enum order encodes the corner: odd values are right, values from 2 up are lower, so
    // LowerRight (3) gives 1 and 1.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int perMainAxis, actualX, actualY;
    if (startAxis == Axis::Horizontal) {
        perMainAxis = grid.x;
        // Counts only columns in use: 2 children in a grid of 5 columns take up 2, so the block is
        // aligned by its real width.
        actualX = std::clamp(grid.x, 1, n);
        actualY = std::clamp(grid.y, 1, (n + perMainAxis - 1) / perMainAxis);
    } else {
        perMainAxis = grid.y;
        actualY = std::clamp(grid.y, 1, n);
        actualX = std::clamp(grid.x, 1, (n + perMainAxis - 1) / perMainAxis);
    }
    glm::vec2 required(actualX * cellSize.x + (actualX - 1) * spacing.x,
                       actualY * cellSize.y + (actualY - 1) * spacing.y);
    glm::vec2 start(StartOffset(0, required.x), StartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int px, py;
        if (startAxis == Axis::Horizontal) {
            px = i % perMainAxis;
            py = i / perMainAxis;
        } else {
            px = i / perMainAxis;
            py = i % perMainAxis;
        }
        // Mirrors within the used columns: of 3, column 0 becomes 2.
        if (cornerX == 1)
            px = actualX - 1 - px;
        if (cornerY == 1)
            py = actualY - 1 - py;
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * px,
                          cellSize.x);
        SetChildAlongAxis(children[static_cast<std::size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * py,
                          cellSize.y);
    }
}

float GridLayoutGroup::preferredWidth() const
{
    int n = static_cast<int>(rectChildren().size());
    int columns;
    if (constraint == Constraint::FixedColumnCount)
        columns = std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount)
        columns = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
    else
        columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    columns = std::max(columns, 0);
    return padding.horizontal() + (cellSize.x + spacing.x) * columns - (columns > 0 ? spacing.x : 0.0f);
}

float GridLayoutGroup::preferredHeight() const
{
    int n = static_cast<int>(rectChildren().size());
    int rows;
    if (constraint == Constraint::FixedColumnCount)
        rows = (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
    else if (constraint == Constraint::FixedRowCount)
        rows = std::max(1, constraintCount);
    else {
        // At least one column, so the division below also holds without children.
        int columns = std::max(1, std::min(GridSize(n).x, std::max(n, 1)));
        rows = (n + columns - 1) / columns;
    }
    return padding.vertical() + (cellSize.y + spacing.y) * rows - (rows > 0 ? spacing.y : 0.0f);
}

} // namespace Engine::UI
