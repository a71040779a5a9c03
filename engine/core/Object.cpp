/*
 * Gives an object its id and control block, and provides the ways to destroy it or move it to the
 * scene kept across loads. The control block is shared, so it can outlive the object, and the
 * destructor clears it to show that the object is gone. Destroy queues the work with the World,
 * while DestroyImmediate calls the virtual DestroyNow at once.
 */
#include "engine/core/Object.h"

#include <atomic>
#include <cxxabi.h>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/log/Debug.h"

namespace Engine {

namespace {
// Atomic, so objects made on different threads still draw different ids.
std::atomic<int> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++), control_(std::make_shared<ObjectControl>())
{
    control_->object = this;
}

Object::~Object()
{
    control_->alive = false;
    control_->object = nullptr;
}

std::string Object::TypeName() const
{
    int status = 0;
    // typeid on the polymorphic *this names the most derived class, except during construction and
    // destruction.
    const char* mangled = typeid(*this).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Only the part after the last scope mark is kept: Engine::Transform becomes Transform.
    auto pos = full.rfind("::");
    return pos == std::string::npos ? full : full.substr(pos + 2);
}

std::string Object::ToString() const
{
    return name() + " (" + TypeName() + ")";
}

void Object::Destroy(Object* object, float delay)
{
    if (!object || !object->IsAlive())
        return;
    World::Get().QueueDestroy(object, delay);
}

void Object::DestroyImmediate(Object* object)
{
    if (object && object->IsAlive())
        object->DestroyNow();
}

void Object::DontDestroyOnLoad(Object* object)
{
    if (!object || !object->IsAlive())
        return;
    SceneObject* o = dynamic_cast<SceneObject*>(object);
    // A component stands for its scene object, which is what moves.
    if (!o)
        if (auto* c = dynamic_cast<Component*>(object))
            o = &c->gameObject();
    if (!o)
        return;
    if (o->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    World& w = World::Get();
    Scene* keep = w.DontDestroyScene();
    if (o->scene() == keep)
        return;
    w.RemoveFromParentOrRoots(o);
    keep->roots_.push_back(o);
    w.SetScene(o, keep);
}

void Object::DestroyNow()
{
    MarkDead();
}

} // namespace Engine
