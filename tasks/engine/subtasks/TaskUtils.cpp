#include "tasks/engine/subtasks/TaskUtils.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Corvane::Tasks {

namespace {
Engine::Transform* FromObject(Engine::Object* object)
{
    if (!object) {
        return nullptr;
    }
    if (auto* t = dynamic_cast<Engine::Transform*>(object)) {
        return t;
    }
    if (auto* c = dynamic_cast<Engine::Component*>(object)) {
        return &c->transform();
    }
    if (auto* o = dynamic_cast<Engine::SceneObject*>(object)) {
        return &o->transform();
    }
    return nullptr;
}
} // namespace

Engine::Transform* TaskUtils::GetTransform(const Value& value)
{
    if (value.IsEmpty()) {
        return nullptr;
    }
    if (auto* t = value.Get<Engine::Transform*>()) {
        return *t;
    }
    if (auto* o = value.Get<Engine::SceneObject*>()) {
        return FromObject(*o);
    }
    if (auto* c = value.Get<Engine::Component*>()) {
        return FromObject(*c);
    }
    if (auto* o = value.Get<Engine::Object*>()) {
        return FromObject(*o);
    }
    if (auto* r = value.Get<Engine::Ref<Engine::Transform>>()) {
        return r->get();
    }
    if (auto* r = value.Get<Engine::Ref<Engine::SceneObject>>()) {
        return FromObject(r->get());
    }
    if (auto* r = value.Get<Engine::Ref<Engine::Component>>()) {
        return FromObject(r->get());
    }
    if (auto* r = value.Get<Engine::Ref<Engine::Object>>()) {
        return FromObject(r->get());
    }
    return nullptr;
}

std::optional<glm::vec3> TaskUtils::GetVector3(const Value& value)
{
    if (auto* v = value.Get<glm::vec3>()) {
        return *v;
    }
    if (auto* t = GetTransform(value)) {
        return t->position();
    }
    return std::nullopt;
}

} // namespace Corvane::Tasks
