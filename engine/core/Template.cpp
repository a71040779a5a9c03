#include "engine/core/Template.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

SceneObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                         SceneObject* parent)
{
    World& w = World::Get();
    w.BeginBuild();
    SceneObject* root = SceneObject::Create(original.name(), parent);
    if (original.builder())
        original.builder()(*root);
    root->transform().SetPosition(position);
    root->transform().SetRotation(rotation);
    root->SetName(original.name() + "(Clone)");
    w.EndBuild();
    return root;
}

SceneObject* Instantiate(const Template& original, SceneObject* parent)
{
    World& w = World::Get();
    w.BeginBuild();
    SceneObject* root = SceneObject::Create(original.name(), parent);
    if (original.builder())
        original.builder()(*root);
    root->SetName(original.name() + "(Clone)");
    w.EndBuild();
    return root;
}

} // namespace Engine
