#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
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

Rigidbody* Collider::attachedRigidbody() const
{
    return gameObject().GetComponentInParent<Rigidbody>();
}

} // namespace Engine
