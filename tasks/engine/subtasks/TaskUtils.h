#pragma once
#include <optional>

#include <glm/vec3.hpp>

#include "tasks/engine/runtime/TaskValue.h"

namespace Engine {
class Transform;
}

namespace Corvane::Tasks {

// Helpers for subtasks that take a position or an object that has one.
class TaskUtils
{
public:
    // A transform as it is; a component's or a scene object's transform; null for anything else
    // (also for a destroyed object held by a Ref).
    static Engine::Transform* GetTransform(const Value& value);
    // A vector as it is, else the world position of GetTransform; none when there is no transform.
    static std::optional<glm::vec3> GetVector3(const Value& value);
};

} // namespace Corvane::Tasks
