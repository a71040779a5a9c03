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
    return enabled_ && IsAlive() && gameObject().activeInHierarchy();
}

bool Collider::PlacementCurrent() const
{
    if (!placed_ || placedVersion_ != shapeVersion_)
        return false;
    std::size_t i = 0;
    for (const Transform* t = &transform(); t; t = t->parent(), ++i) {
        if (i >= chain_.size())
            return false;
        const Link& l = chain_[i];
        if (l.transform != t || l.position != t->localPosition() || l.rotation != t->localRotation() ||
            l.scale != t->localScale())
            return false;
    }
    return i == chain_.size();
}

const Collider::Placement& Collider::placement() const
{
    if (PlacementCurrent())
        return placement_;
    chain_.clear();
    for (const Transform* t = &transform(); t; t = t->parent())
        chain_.push_back({t, t->localPosition(), t->localRotation(), t->localScale()});
    placement_.toWorld = transform().localToWorldMatrix();
    placement_.invertible = std::abs(glm::determinant(placement_.toWorld)) >= 1e-12f;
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
