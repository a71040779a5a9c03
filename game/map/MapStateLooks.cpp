/*
 * Shows the child whose name equals the requested look and hides its siblings. Requests come from
 * the "ShowLook" animation event or from direct calls to Show, and other events are reported as
 * not handled.
 */
#include "game/map/MapStateLooks.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/reflect/ClassBuilder.h"

namespace Game::Map {

void MapStateLooks::Show(const std::string& look)
{
    Engine::SceneObject* parent = looks.get() ? looks.get() : &gameObject();
    // An empty name asks for everything to be hidden, so it counts as found and logs no warning.
    bool found = look.empty();
    for (Engine::SceneObject* child : parent->children()) {
        bool shown = child->name() == look;
        found = found || shown;
        // Children already in the right state are left alone, so repeating a look switches
        // nothing.
        if (child->activeSelf() != shown)
            child->SetActive(shown);
    }
    if (!found)
        Engine::Debug::LogWarning("No look " + look + " under " + parent->name());
    current = look;
}

bool MapStateLooks::OnAnimationEvent(const Engine::AnimationEvent& e)
{
    if (e.functionName != "ShowLook")
        return false;
    Show(e.stringParameter);
    return true;
}

void MapStateLooks::Bind(Engine::Reflect::ClassBuilder<MapStateLooks>& b)
{
    b.Base<Engine::Behaviour>();
    b.Field("looks", &MapStateLooks::looks);
}

} // namespace Game::Map
