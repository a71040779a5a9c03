/*
 * A plain value type that stores a corner and a size and works out edges and centre on demand.
 */
#pragma once
// A rectangle by its lower-left corner and size.
#include <glm/glm.hpp>

namespace Engine {

struct Rect
{
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 position() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    // Rect(2, 4, 10, 6) gives (2 + 5, 4 + 3) = (7, 7).
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // The lower and left edges count as inside, the upper and right ones do not, so a point on the
    // border of two adjoining rectangles is in just one: Rect(0, 0, 10, 10) holds (0, 0) but not
    // (10, 5).
    bool Contains(const glm::vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace Engine
