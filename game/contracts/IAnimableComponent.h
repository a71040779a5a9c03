#pragma once
// A scene component registered under an id so that tasks and screens can find, tween, animate and tap it.
#include <functional>
#include <string>

namespace Engine {
class SceneObject;
}

namespace Game::TaskTriggers {

class IAnimableComponent
{
public:
    virtual ~IAnimableComponent() = default;
    virtual std::string ComponentId() const = 0;
    virtual void RegisterComponent() = 0;
    virtual void UnregisterComponent() = 0;
    virtual void OnTap() = 0;
    virtual Engine::SceneObject* GetSceneObject() = 0;
    virtual void RunTweens(bool forward, std::function<void()> onComplete) = 0;
    virtual void StopTweens() = 0;
    virtual void DoAnimation(const std::string& animId) = 0;
};

// Where animable components are registered by id (the game's trigger manager).
class IAnimableRegistry
{
public:
    virtual ~IAnimableRegistry() = default;
    virtual void RegisterAnimableComponent(const std::string& id, IAnimableComponent* component) = 0;
    virtual void UnregisterAnimableComponent(const std::string& id, const IAnimableComponent* component) = 0;
};

} // namespace Game::TaskTriggers
