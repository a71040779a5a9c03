/*
 * Hands a new component over to the world as its owner; a Transform takes the place of the
 * object's transform, and other components are attached.
 */
#include <memory>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassBuilder.h"

namespace Engine::Reflect::detail {

Component* AttachNewComponent(SceneObject& owner, Component* component)
{
    std::unique_ptr<Component> owned(component);
    if (dynamic_cast<Transform*>(component))
        World::Get().ReplaceTransform(&owner, std::move(owned));
    else
        World::Get().Attach(&owner, std::move(owned));
    // The raw pointer stays usable only while the world keeps the component.
    return component;
}

} // namespace Engine::Reflect::detail
