/*
 * Routes an animation event to one of three handlers by its function name, passing the event's
 * string along. ActionEventString looks that string up in the action map, while the other two hand
 * it to ConfiguredTasks as a path. Awake empties the map, so actions have to be added after it.
 */
#include "foundation/scene/AnimationEventListener.h"

#include "engine/core/Transform.h"
#include "foundation/scene/ConfiguredTasks.h"

namespace Game::Utils {

using Engine::Reflect::EngineRef;
using Engine::Reflect::Value;

void AnimationEventListener::Awake()
{
    actions.clear();
}

void AnimationEventListener::AddAction(const std::string& name, Action action)
{
    // Adding under a name already in the map replaces the earlier action.
    actions[name] = std::move(action);
}

void AnimationEventListener::RemoveAction(const std::string& name)
{
    actions.erase(name);
}

void AnimationEventListener::ClearActions()
{
    actions.clear();
}

void AnimationEventListener::ActionEventString(const std::string& actionName)
{
    auto it = actions.find(actionName);
    // An unbound name or an empty function is ignored; OnAnimationEvent still reports the event as
    // handled.
    if (it == actions.end() || !it->second)
        return;
    // Running a copy also keeps the callable alive if the action removes itself or clears the map.
    Action action = it->second; // the action may rebind its name
    action();
}

void AnimationEventListener::SpawnFx(const std::string& fxPath)
{
    ConfiguredTasks::Execute("SpawnFx",
                             {{"path", Value(fxPath)},
                              {"container", Value(EngineRef{Engine::Ref<Engine::Object>(&transform())})},
                              {"selfDestruct", Value(false)}},
                             "");
}

void AnimationEventListener::PlaySound(const std::string& fxPath)
{
    ConfiguredTasks::Execute("PlayFx", {{"path", Value(fxPath)}}, "");
}

bool AnimationEventListener::OnAnimationEvent(const Engine::AnimationEvent& e)
{
    if (e.functionName == "ActionEventString")
        ActionEventString(e.stringParameter);
    else if (e.functionName == "SpawnFx")
        SpawnFx(e.stringParameter);
    else if (e.functionName == "PlaySound")
        PlaySound(e.stringParameter);
    else
        return false;
    return true;
}

} // namespace Game::Utils
