#pragma once
// Mesh shapes: vertices (positions, normals, texture coordinates, colours) and triangles. The built-in
// shapes are shared. A mesh made only from its counts (no vertices) keeps its bounds and counts.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"
#include "engine/render/GpuResource.h"

namespace Engine {

enum class PrimitiveType
{
    Cube,
    Sphere,
    Quad,
    Plane,
};

class Mesh : public Object
{
public:
    Mesh() = default;
    Mesh(const std::string& name, const Bounds& bounds, int vertexCount, int triangleCount);

    // The shared built-in mesh of a kind: a unit cube, a sphere of radius 0.5, a unit quad facing -z,
    // a 10 x 10 plane facing up.
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& b) { bounds_ = b; }
    int vertexCount() const { return vertices_.empty() ? vertexCount_ : static_cast<int>(vertices_.size()); }
    int triangleCount() const { return vertices_.empty() ? triangleCount_ : static_cast<int>(triangles_.size() / 3); }

    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<glm::vec3>& normals() const { return normals_; }
    const std::vector<glm::vec2>& uv() const { return uv_; }
    const std::vector<Color32>& colors() const { return colors_; }
    const std::vector<std::uint32_t>& triangles() const { return triangles_; }
    // Normals, uv and colours may be empty or hold one entry per vertex; triangle indices out of range
    // are refused (the mesh keeps its old geometry and false is returned).
    bool SetGeometry(std::vector<glm::vec3> vertices, std::vector<glm::vec3> normals, std::vector<glm::vec2> uv,
                     std::vector<Color32> colors, std::vector<std::uint32_t> triangles);
    void Clear();
    // Bounds around the vertices.
    void RecalculateBounds();
    // Raised by every change of the geometry (the backend uploads again).
    std::uint64_t version() const { return version_; }

    // A coarser copy drawn in its place where the mesh looks small: its bounds' radius under belowPixels
    // pixels on the screen (the built-in sphere has one).
    void SetLowDetail(std::shared_ptr<Mesh> mesh, float belowPixels)
    {
        lowDetail_ = std::move(mesh);
        lowDetailBelow_ = belowPixels;
    }
    const std::shared_ptr<Mesh>& lowDetail() const { return lowDetail_; }
    float lowDetailBelow() const { return lowDetailBelow_; }
    // A copy between the two, drawn where the bounds' radius is under belowPixels but the low-detail copy is not
    // drawn yet (the built-in sphere has one).
    void SetMiddleDetail(std::shared_ptr<Mesh> mesh, float belowPixels)
    {
        middleDetail_ = std::move(mesh);
        middleDetailBelow_ = belowPixels;
    }
    const std::shared_ptr<Mesh>& middleDetail() const { return middleDetail_; }
    float middleDetailBelow() const { return middleDetailBelow_; }

    GpuResource* gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<GpuResource> r) const { gpu_ = std::move(r); }

private:
    Bounds bounds_;
    int vertexCount_ = 0;
    int triangleCount_ = 0;
    std::vector<glm::vec3> vertices_;
    std::vector<glm::vec3> normals_;
    std::vector<glm::vec2> uv_;
    std::vector<Color32> colors_;
    std::vector<std::uint32_t> triangles_;
    std::uint64_t version_ = 0;
    std::shared_ptr<Mesh> lowDetail_;
    float lowDetailBelow_ = 0;
    std::shared_ptr<Mesh> middleDetail_;
    float middleDetailBelow_ = 0;
    mutable std::unique_ptr<GpuResource> gpu_;
};

} // namespace Engine
