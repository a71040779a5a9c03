#pragma once
// Shapes that rays hit and bodies collide with; a switched-off collider takes no part.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Ray.h"

namespace Engine {

class Rigidbody;
struct RaycastHit;

class Collider : public Component
{
public:
    Collider();
    ~Collider() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }
    // Enabled, alive and on an object active in the hierarchy.
    bool IsActive() const;
    // The body on this object or the nearest parent, if any.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape.
    virtual Bounds bounds() const = 0;
    // Casts against this shape only (ignores the enabled flag).
    virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;

private:
    template <typename> friend class IndexedList;
    bool enabled_ = true;
    bool isTrigger_ = false;
    std::size_t index_ = 0;
};

} // namespace Engine
