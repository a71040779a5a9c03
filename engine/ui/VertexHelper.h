/*
 * Collects a mesh as a vertex list and a flat index list with three entries per triangle. Vertices
 * are appended and triangles refer to them by position in the list; AddQuad does both. Existing
 * vertices can be changed by copying one out, editing it and writing it back at the same index,
 * which leaves the triangles as they were.
 */
#pragma once
// The vertices and triangles a graphic generates for drawing.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace Engine::UI {

// AddVert fills this by position in braces, so the member order matters.
struct UIVertex
{
    glm::vec3 position{0.0f};
    Color color = Color::white();
    glm::vec2 uv0{0.0f};
};

class VertexHelper
{
public:
    void Clear()
    {
        // Both lists go together, as old indices would refer to vertices that are gone.
        vertices_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    void AddVert(const UIVertex& v) { vertices_.push_back(v); }
    void AddVert(const glm::vec3& position, const Color& color, const glm::vec2& uv)
    {
        vertices_.push_back({position, color, uv});
    }
    void AddTriangle(int a, int b, int c)
    {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    // Four corners (bottom left, top left, top right, bottom right) as two triangles.
    void AddQuad(const glm::vec2& min, const glm::vec2& max, const Color& color, const glm::vec2& uvMin,
                 const glm::vec2& uvMax)
    {
        // Taken before the vertices are added: with 4 already present, the triangles are 4, 5, 6
        // and 6, 7, 4.
        int start = currentVertCount();
        AddVert(glm::vec3(min.x, min.y, 0), color, glm::vec2(uvMin.x, uvMin.y));
        AddVert(glm::vec3(min.x, max.y, 0), color, glm::vec2(uvMin.x, uvMax.y));
        AddVert(glm::vec3(max.x, max.y, 0), color, glm::vec2(uvMax.x, uvMax.y));
        AddVert(glm::vec3(max.x, min.y, 0), color, glm::vec2(uvMax.x, uvMin.y));
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }
    // Index out of range reads a default vertex and writes nothing.
    UIVertex PopulateUIVertex(int index) const
    {
        return index >= 0 && index < currentVertCount() ? vertices_[static_cast<std::size_t>(index)] : UIVertex{};
    }
    void SetUIVertex(const UIVertex& v, int index)
    {
        if (index >= 0 && index < currentVertCount())
            vertices_[static_cast<std::size_t>(index)] = v;
    }
    // Adding vertices may reallocate the list, so don't hold iterators or element references
    // across AddVert.
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

} // namespace Engine::UI
