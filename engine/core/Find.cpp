/*
 * Hands the object walk to the World, so Find.h need not include it.
 */
#include "engine/core/Find.h"

#include "engine/core/World.h"

namespace Engine {

void ForEachSceneObject(const std::function<bool(SceneObject*)>& fn, bool includeInactive)
{
    World::Get().ForEachObject(fn, includeInactive);
}

} // namespace Engine
