/*
 * Loads a map effect's template by name and places a copy under the given parent.
 */
#include "game/map/MapEffects.h"

#include <set>

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "foundation/core/AssetsManager.h"

namespace Game::Map {

Engine::SceneObject* SpawnMapEffect(const std::string& name, Engine::SceneObject& parent)
{
    auto fx = Corvane::Utils::Assets::AssetsManager::LoadTemplate("Particles/Map/" + name);
    if (!fx) {
        // The set outlives the call, so an effect asked for again and again gives one warning and
        // not a stream; insert reports whether the name is new.
        static std::set<std::string> reported;
        if (reported.insert(name).second)
            Engine::Debug::LogWarning("Map effect " + name + " not found");
        return nullptr;
    }
    Engine::SceneObject* copy = Engine::Instantiate(*fx);
    copy->transform().SetParent(&parent.transform(), false);
    return copy;
}

} // namespace Game::Map
