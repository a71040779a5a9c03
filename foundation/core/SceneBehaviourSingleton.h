/*
 * Gives each component type one registered instance, reached through static state kept per type.
 * Registration happens in Awake or earlier, when Instance finds the component in the scene;
 * whichever comes first also runs Initialize. OnDestroy resets the flags, so a replacement
 * component registers and initialises again. A simpler singleton for plain classes creates its
 * object on first use.
 */
#pragma once
// Base of every manager component: a static access point of its own type.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "foundation/core/TypeName.h"

namespace Corvane::Utils {

// T must be the deriving class itself, since Awake and OnDestroy cast this to T.
template <typename T> class SceneBehaviourSingleton : public Engine::Behaviour
{
public:
    // The registered component, looked up and initialised on demand; none (with an error log
    // until one was ever initialised) when there is none.
    static T* Instance()
    {
        T* live = instance.get();
        if (live && !destroyed && !needsInitialization)
            return live;
        if (!live || destroyed) {
            // Covers a call made before the component's Awake; that Awake then finds itself
            // registered and initialised and does nothing more.
            if (T* found = Engine::FindObjectOfType<T>()) {
                instance = Engine::Ref<T>(found);
                destroyed = false;
                live = found;
            }
        }
        if (live && !destroyed) {
            if (needsInitialization) {
                // Cleared before Initialize, so a call to Instance from inside it returns the
                // object instead of initialising again.
                needsInitialization = false;
                initializedAtLeastOnce = true;
                live->Initialize();
            }
            // Read afresh, because Initialize may have ended the registration.
            return instance.get();
        }
        if (!initializedAtLeastOnce)
            Engine::Debug::LogError("Missing Singleton '" + SimpleTypeName<T>() + "'");
        return nullptr;
    }

    static bool IsReady() { return instance.get() != nullptr && !destroyed; }
    // The scene lookup neither registers nor initialises what it finds.
    static bool IsAvailable() { return IsReady() || Engine::FindObjectOfType<T>() != nullptr; }
    static bool Destroyed() { return destroyed; }
    static void Dispose()
    {
        if (IsReady())
            Engine::Object::Destroy(&instance.get()->gameObject());
        // Clears the reference at once; OnDestroy accepts a null reference for this case.
        instance.Reset();
    }

    virtual void Initialize() {}
    virtual void Destroy() {}

    // A duplicate is reported but neither replaces the registered component nor is removed.
    void Awake() final
    {
        T* self = static_cast<T*>(this);
        T* live = instance.get();
        if (live && !destroyed) {
            if (live != self)
                Engine::Debug::LogError("Two instances of the same singleton '" + ToString() + "'");
        } else {
            instance = Engine::Ref<T>(self);
            destroyed = false;
        }
        if (needsInitialization) {
            needsInitialization = false;
            initializedAtLeastOnce = true;
            self->Initialize();
        }
    }

    void OnDestroy() final
    {
        // The hook runs for duplicates too, before the registration is examined.
        Destroy();
        // Only the registered component's end forgets the registration; a duplicate's does not.
        T* live = instance.get();
        if (live == static_cast<T*>(this) || !live) {
            destroyed = true;
            needsInitialization = true;
            if (setToNullAfterDestroy)
                instance.Reset();
        }
    }

protected:
    inline static Engine::Ref<T> instance;
    inline static bool setToNullAfterDestroy = true;
    // Starts as true so that the first access takes the lookup path.
    inline static bool destroyed = true;
    inline static bool initializedAtLeastOnce = false;
    inline static bool needsInitialization = true;
};

// A plain lazily created singleton.
template <typename T> class Singleton
{
public:
    virtual ~Singleton() = default;
    static T* Instance()
    {
        if (!instance) {
            // Stored before Initialize runs, so a nested Instance call gets this object rather
            // than creating another.
            instance = new T();
            instance->Initialize();
        }
        return instance;
    }
    virtual void Initialize() {}

protected:
    inline static T* instance = nullptr;
};

} // namespace Corvane::Utils
