#pragma once
// Base of every engine object, and weak handles that read as null once it is destroyed.
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Object;

// Shared between an object and its handles; outlives the object.
struct ObjectControl
{
    Object* object = nullptr;
    bool alive = true;
};

class Object
{
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual std::string name() const { return name_; }
    virtual void SetName(const std::string& name) { name_ = name; }
    int GetInstanceID() const { return instanceId_; }
    // "name (TypeName)", as the engine prints an object.
    virtual std::string ToString() const;
    // The short type name used in messages ("RoutineRunner").
    virtual std::string TypeName() const;

    const std::shared_ptr<ObjectControl>& control() const { return control_; }
    bool IsAlive() const { return control_->alive; }
    // Destroy has been asked for and not yet carried out.
    bool IsDestroyPending() const { return destroyPending_; }

    // Destroys at the end of the frame (after the delay, in scaled seconds, when given).
    static void Destroy(Object* object, float delay = 0.0f);
    static void DestroyImmediate(Object* object);
    // Keeps a scene object (or a component's object) alive across single scene loads.
    static void DontDestroyOnLoad(Object* object);

protected:
    // Carries out the destruction; called by the engine once.
    virtual void DestroyNow();
    void MarkDead() { control_->alive = false; }
    // True the first time; false when the object is dead or its destruction is already under way
    // (a hook that destroys the object again at once).
    bool BeginDestroy()
    {
        if (!IsAlive() || destroying_)
            return false;
        destroying_ = true;
        return true;
    }

private:
    friend class World;
    friend class SceneObject;
    friend class Component;
    std::string name_;
    int instanceId_;
    bool destroyPending_ = false;
    bool destroying_ = false;
    std::shared_ptr<ObjectControl> control_;
};

// A weak handle to an engine object: null once the object is destroyed.
template <typename T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
    {
        if (object) {
            control_ = object->control();
            ptr_ = object;
        }
    }
    template <typename U> Ref(const Ref<U>& other) : control_(other.control_), ptr_(other.ptr_) {}

    T* get() const { return control_ && control_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when this handle was set and its object has since been destroyed.
    bool IsDestroyed() const { return control_ && !control_->alive; }
    void Reset()
    {
        control_.reset();
        ptr_ = nullptr;
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <typename U> friend class Ref;
    std::shared_ptr<ObjectControl> control_;
    T* ptr_ = nullptr;
};

} // namespace Engine
