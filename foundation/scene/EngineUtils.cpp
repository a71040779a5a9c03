/*
 * Finds children, sets layers and reparents objects; a null object or child makes each operation
 * do nothing.
 */
#include "foundation/scene/EngineUtils.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/LayerMask.h"

using namespace Engine;

SceneObject* EngineUtils::GetSceneObjectByName(SceneObject* go, const std::string& name)
{
    if (!go)
        return nullptr;
    Transform* t = go->transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

void EngineUtils::SetLayerRecursively(SceneObject* go, const std::string& layer)
{
    int index = LayerMask::NameToLayer(layer);
    // A negative index marks an unknown name, so it is stopped here with an error; the overload
    // below rejects bad numbers silently.
    if (index < 0) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]: '" +
                        layer + "' is no layer");
        return;
    }
    SetLayerRecursively(go, index);
}

void EngineUtils::SetLayerRecursively(SceneObject* go, int layer)
{
    // Ends the call before any object is touched: 32 or -1 changes nothing in the tree.
    if (!go || layer < 0 || layer > 31)
        return;
    go->SetLayer(layer);
    for (Transform* child : go->transform().children())
        SetLayerRecursively(&child->gameObject(), layer);
}

void EngineUtils::AttachToParent(Transform* child, Transform* parent)
{
    if (!child)
        return;
    // The local values are read before SetParent and written back after it, so whatever
    // reparenting does to them is overwritten. The object may therefore move in the world.
    glm::vec3 position = child->localPosition();
    glm::vec3 scale = child->localScale();
    glm::quat rotation = child->localRotation();
    child->SetParent(parent);
    child->SetLocalPosition(position);
    child->SetLocalScale(scale);
    child->SetLocalRotation(rotation);
}
