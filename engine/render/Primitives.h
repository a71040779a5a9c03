#pragma once
// Ready-made scene objects: a mesh, a renderer with the default material, and a matching collider.
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace Engine {

class Material;
class SceneObject;

class Primitives
{
public:
    static SceneObject* Create(PrimitiveType type, SceneObject* parent = nullptr);
    // The shared "Default-Material" ("Standard", white).
    static std::shared_ptr<Material> DefaultMaterial();
};

} // namespace Engine
