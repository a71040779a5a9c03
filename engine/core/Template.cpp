#include "engine/core/Template.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

namespace {
// Builds the copy with its components' wake-up held back until it is complete; places it first when asked.
SceneObject* BuildCopy(const Template& original, SceneObject* parent,
                       const std::function<void(SceneObject&)>& place)
{
    World& w = World::Get();
    w.BeginBuild();
    SceneObject* root = SceneObject::Create(original.name(), parent);
    if (original.builder())
        original.builder()(*root);
    if (place)
        place(*root);
    root->SetName(original.name() + "(Clone)");
    w.EndBuild();
    return root;
}
} // namespace

SceneObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                         SceneObject* parent)
{
    return BuildCopy(original, parent, [&](SceneObject& root) {
        root.transform().SetPosition(position);
        root.transform().SetRotation(rotation);
    });
}

SceneObject* Instantiate(const Template& original, SceneObject* parent)
{
    return BuildCopy(original, parent, nullptr);
}

} // namespace Engine
