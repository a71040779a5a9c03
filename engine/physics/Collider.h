#pragma once
// Shapes that rays hit and bodies collide with; a switched-off collider takes no part.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Ray.h"

namespace Engine {

class Rigidbody;
class Transform;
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
    Bounds bounds() const { return placement().bounds; }
    // Casts against this shape only (ignores the enabled flag).
    virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const = 0;

protected:
    // The shape's world matrix, its inverse and its world box, worked out again only when a local value
    // of the transform or of one of its parents, the parent chain or the shape itself changed.
    struct Placement
    {
        glm::mat4 toWorld{1.0f};
        glm::mat4 toLocal{1.0f};
        bool invertible = false; // a scale of zero flattens the shape
        Bounds bounds;
    };
    const Placement& placement() const;
    // Shape setters call this so that the world box is worked out again.
    void ShapeChanged() { ++shapeVersion_; }
    virtual Bounds WorldBounds(const glm::mat4& toWorld) const = 0;

private:
    template <typename> friend class IndexedList;
    bool PlacementCurrent() const;
    bool enabled_ = true;
    bool isTrigger_ = false;
    std::size_t index_ = 0;
    unsigned shapeVersion_ = 0;
    mutable unsigned placedVersion_ = 0;
    mutable bool placed_ = false;
    // The transform and its placement version as last seen.
    mutable const Transform* placedTransform_ = nullptr;
    mutable std::uint64_t placedTransformVersion_ = 0;
    mutable Placement placement_;
};

} // namespace Engine
