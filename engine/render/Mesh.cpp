#include "engine/render/Mesh.h"

namespace Engine {

Mesh::Mesh(const std::string& name, const Bounds& bounds, int vertexCount, int triangleCount)
    : bounds_(bounds), vertexCount_(vertexCount), triangleCount_(triangleCount)
{
    SetName(name);
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type)
{
    static auto* cube = new std::shared_ptr<Mesh>(std::make_shared<Mesh>("Cube", Bounds({}, glm::vec3(1)), 24, 12));
    static auto* sphere =
        new std::shared_ptr<Mesh>(std::make_shared<Mesh>("Sphere", Bounds({}, glm::vec3(1)), 515, 768));
    static auto* quad = new std::shared_ptr<Mesh>(std::make_shared<Mesh>("Quad", Bounds({}, glm::vec3(1, 1, 0)), 4, 2));
    static auto* plane =
        new std::shared_ptr<Mesh>(std::make_shared<Mesh>("Plane", Bounds({}, glm::vec3(10, 0, 10)), 121, 200));
    switch (type) {
    case PrimitiveType::Cube:
        return *cube;
    case PrimitiveType::Sphere:
        return *sphere;
    case PrimitiveType::Quad:
        return *quad;
    case PrimitiveType::Plane:
        return *plane;
    }
    return *cube;
}

} // namespace Engine
