#include "engine/core/Template.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/ContentPlan.h"
#include "engine/log/Debug.h"

namespace Engine {

Template::Template(std::string name, std::string sourcePath, std::shared_ptr<const Data::Plan> plan)
    : name_(std::move(name)), sourcePath_(std::move(sourcePath)), plan_(std::move(plan))
{
    builder_ = [p = plan_](SceneObject& root) { p->Build(&root); };
}

namespace {
// Builds the copy with its components' wake-up held back until it is complete; places it first when asked.
SceneObject* BuildCopy(const Template& original, SceneObject* parent, const std::function<void(SceneObject&)>& place)
{
    World& w = World::Get();
    w.BeginBuild();
    SceneObject* root = SceneObject::Create(original.name(), parent);
    try {
        if (original.builder())
            original.builder()(*root);
    } catch (const std::exception& e) {
        // Nothing of a copy that failed stays; none of it has woken yet.
        Object::DestroyImmediate(root);
        w.EndBuild();
        Debug::LogError("Cannot instantiate " + original.name() + ": " + e.what());
        return nullptr;
    }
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
