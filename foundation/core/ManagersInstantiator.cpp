/*
 * Creates manager objects on Awake, skipping templates whose name is already in the scene. Each
 * component first resets its own transform, then creates the objects one by one, by default as its
 * children.
 */
#include "foundation/core/ManagersInstantiator.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Corvane::Utils {

namespace {
void PrepareSelf(Engine::Behaviour& self, bool dontDestroy)
{
    if (dontDestroy)
        Engine::Object::DontDestroyOnLoad(&self.gameObject());
    Engine::Transform& t = self.transform();
    t.SetPosition(glm::vec3(0.0f));
    t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
}

void CreateUnlessPresent(Engine::Behaviour& self, const Engine::Template& original, bool nest)
{
    if (Engine::SceneObject::Find(original.name()))
        return;
    // Made without a parent; nesting is a separate step below.
    Engine::SceneObject* made =
        Engine::Instantiate(original, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
    if (!made)
        return;
    if (nest)
        made->transform().SetParent(&self.transform(), true);
    // The presence check searches by this name, so a second template or component with the same
    // name finds this object.
    made->SetName(original.name());
}
} // namespace

void ManagersInstantiator::Awake()
{
    PrepareSelf(*this, DontDestroy);
    for (auto& t : templatesToInstantiate) {
        if (!t)
            continue;
        // Matches by pointer, so a different template with an equal name still nests.
        bool nest = std::find(templatesToNotNest.begin(), templatesToNotNest.end(), t) == templatesToNotNest.end();
        CreateUnlessPresent(*this, *t, nest);
    }
}

void ManagersInstantiatorFromResources::Awake()
{
    PrepareSelf(*this, DontDestroy);
    for (auto& t : Engine::Resources::LoadAllTemplates(ResourcesPath))
        if (t)
            CreateUnlessPresent(*this, *t, true);
}

} // namespace Corvane::Utils
