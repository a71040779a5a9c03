#pragma once
// Turns animation events into actions bound by name, configured tasks and sounds.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/animation/AnimationEvent.h"
#include "engine/core/Component.h"

namespace Game::Utils {

class AnimationEventListener : public Engine::Behaviour, public Engine::AnimationEventReceiver
{
public:
    using Action = std::function<void()>;

    void Awake() override;
    void AddAction(const std::string& name, Action action);
    void RemoveAction(const std::string& name);
    void ClearActions();

    // Called by animation events of the same names.
    void ActionEventString(const std::string& actionName);
    // Runs the configured task "SpawnFx" (path, container = this transform, selfDestruct = false).
    void SpawnFx(const std::string& fxPath);
    // Runs the configured task "PlayFx" (path).
    void PlaySound(const std::string& fxPath);

    bool OnAnimationEvent(const Engine::AnimationEvent& e) override;

private:
    std::unordered_map<std::string, Action> actions;
};

} // namespace Game::Utils
