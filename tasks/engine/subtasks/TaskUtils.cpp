/*
 * Turns a task value into a transform or a position, so a subtask can take a vector, a component
 * or a scene object for the same argument. GetVector3 tries a plain vector first and falls back on
 * GetTransform, which sorts engine objects by their runtime type.
 */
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
    // Transforms, components and scene objects are engine objects; a destroyed one reads as none.
    return FromObject(value.AsEngineObject());
}

std::optional<glm::vec3> TaskUtils::GetVector3(const Value& value)
{
    if (const auto* v = value.GetIf<glm::vec3>()) {
        return *v;
    }
    if (auto* t = GetTransform(value)) {
        // The position is copied at this moment, so the result doesn't follow the object if it
        // moves later.
        return t->position();
    }
    return std::nullopt;
}

} // namespace Corvane::Tasks
