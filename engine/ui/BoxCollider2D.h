#pragma once
// A flat box on an interface object (a blocker's touch area), in its local units.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine::UI {

class BoxCollider2D : public Behaviour
{
public:
    std::string TypeName() const override { return "BoxCollider2D"; }

    glm::vec2 size{1.0f};
    glm::vec2 offset{0.0f};

    // Whether a world point, taken into the object's plane, lies in the box.
    bool OverlapPoint(const glm::vec3& worldPoint) const;
};

} // namespace Engine::UI
