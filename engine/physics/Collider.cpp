/*
 * Registers each collider with the physics world for its whole lifetime and caches its matrices
 * and world box. Access goes through placement, which rebuilds the cache only when
 * PlacementCurrent finds another transform, a new transform version or a new shape version.
 */
#include "engine/physics/Collider.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Collider::Collider()
{
    PhysicsWorld::Get().Add(this);
}

Collider::~Collider()
{
    PhysicsWorld::Get().Remove(this);
}

bool Collider::IsActive() const
{
    // Switching a collider off leaves it registered, so queries have to filter with this test.
    return enabled_ && IsAlive() && gameObject().activeInHierarchy();
}

bool Collider::PlacementCurrent() const
{
    if (!placed_ || placedVersion_ != shapeVersion_)
        return false;
    const Transform& t = transform();
    return placedTransform_ == &t && placedTransformVersion_ == t.placementVersion();
}

const Collider::Placement& Collider::placement() const
{
    if (PlacementCurrent())
        return placement_;
    placedTransform_ = &transform();
    placedTransformVersion_ = placedTransform_->placementVersion();
    placement_.toWorld = transform().localToWorldMatrix();
    placement_.invertible = std::abs(glm::determinant(placement_.toWorld)) >= 1e-12f;
    // A flattened shape gets the identity instead of an inverse, so callers must check invertible
    // before using toLocal.
    placement_.toLocal = placement_.invertible ? glm::inverse(placement_.toWorld) : glm::mat4(1.0f);
    placement_.bounds = WorldBounds(placement_.toWorld);
    placed_ = true;
    placedVersion_ = shapeVersion_;
    return placement_;
}

Rigidbody* Collider::attachedRigidbody() const
{
    return gameObject().GetComponentInParent<Rigidbody>();
}

} // namespace Engine
