#pragma once
// Components attached to scene objects, and behaviours with their engine hooks.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routines/Routine.h"

namespace Engine {

class SceneObject;
class Transform;

class Component : public Object
{
public:
    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    // A component's name is its scene object's name.
    std::string name() const override;
    void SetName(const std::string& name) override;
    std::string ToString() const override;
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    template <typename T> T* GetComponent() const;

    bool awoken() const { return awoken_; }

protected:
    void DestroyNow() override;

private:
    friend class SceneObject;
    friend class World;
    friend class Transform;
    SceneObject* owner_ = nullptr;
    bool awoken_ = false;
};

class Behaviour : public Component
{
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Awake has run, the behaviour is enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const { return enabledState_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A behaviour whose class leaves one of these three alone is not visited in its pass: the base version
    // tells the engine so when it runs (an override never calls it).
    virtual void FixedUpdate() { baseHookRan_ = this; }
    virtual void Update() { baseHookRan_ = this; }
    virtual void LateUpdate() { baseHookRan_ = this; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Application focus and pause, delivered to every live behaviour.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Runs the routine's first step at once; the engine steps it from then on.
    // Fails (logged, empty handle) when the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    bool started() const { return started_; }

private:
    friend class World;
    friend class SceneObject;
    friend class Component;
    bool enabled_ = true;
    bool enabledState_ = false; // OnEnable delivered, OnDisable not yet
    bool started_ = false;
    // The pass hooks (World's hook bits) the class may implement; cleared as the base versions are found.
    std::uint8_t hooks_ = 0xff;
    std::uint64_t order_ = 0; // when it was added to the world
    static inline Behaviour* baseHookRan_ = nullptr;
};

} // namespace Engine

#include "engine/core/SceneObject.h"
