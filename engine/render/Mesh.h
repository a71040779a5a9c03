#pragma once
// Mesh shapes. Headless, a mesh keeps its kind, bounds and counts; the built-in shapes are shared.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Bounds.h"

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
    int vertexCount() const { return vertexCount_; }
    int triangleCount() const { return triangleCount_; }

private:
    Bounds bounds_;
    int vertexCount_ = 0;
    int triangleCount_ = 0;
};

} // namespace Engine
