/*
 * Builds an object named after its mesh, hangs a mesh filter, a renderer and a collider on it, and
 * returns it. Objects made here share one default material, so a change to that material shows on
 * each of them that still uses it.
 */
#include "engine/render/Primitives.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace Engine {

std::shared_ptr<Material> Primitives::DefaultMaterial()
{
    // Made on the first call and never deleted, so it stays usable while other statics are
    // destroyed at exit.
    static auto* m = [] {
        auto mat = std::make_shared<Material>(Shader::Find("Standard"));
        mat->SetName("Default-Material");
        return new std::shared_ptr<Material>(mat);
    }();
    return *m;
}

SceneObject* Primitives::Create(PrimitiveType type, SceneObject* parent)
{
    auto mesh = Mesh::Primitive(type);
    SceneObject* o = SceneObject::Create(mesh->name(), parent);
    o->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(DefaultMaterial());
    // The collider follows the mesh's shape; a type without a case here would get none.
    switch (type) {
    case PrimitiveType::Sphere:
        o->AddComponent<SphereCollider>();
        break;
    case PrimitiveType::Cube:
        o->AddComponent<BoxCollider>();
        break;
    case PrimitiveType::Quad:
        // Flat along z, while the plane below is flat along y and 10 by 10.
        o->AddComponent<BoxCollider>()->SetSize(glm::vec3(1, 1, 0));
        break;
    case PrimitiveType::Plane:
        o->AddComponent<BoxCollider>()->SetSize(glm::vec3(10, 0, 10));
        break;
    }
    return o;
}

} // namespace Engine
