/*
 * Answers ray queries over the colliders registered in PhysicsWorld, and hands gravity, ignored
 * pairs and stepping on to it. A query filters by activity and layer mask, then by the grown world
 * box, and runs the exact shape test only on what remains. The nearest-hit query shortens its
 * range with each closer hit, while RaycastAll keeps the full range and sorts at the end.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Transform* RaycastHit::transform() const
{
    return collider ? &collider->transform() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const
{
    return collider ? collider->attachedRigidbody() : nullptr;
}

namespace {
bool Candidate(const Collider* c, int layerMask)
{
    // Masking with 31 keeps the shift within the 32 bits of the mask. Layer 5 tests bit value 32,
    // so a mask of 48 lets it through.
    return c->IsActive() && (layerMask & (1 << (c->gameObject().layer() & 31))) != 0;
}

float MaxAbs(const glm::vec3& v)
{
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// The cheap first test: whether the ray meets the shape's world box (grown a little against rounding)
// no further than maxDistance. Only shapes that pass get the exact test.
bool MayHit(const Collider* c, const Ray& ray, float maxDistance)
{
    Bounds b = c->bounds();
    // The margin grows with position and size, as float rounding does: a box centred 1000 units
    // out with half size 1 grows by about 0.1.
    b.extents += 1e-4f * (1.0f + MaxAbs(b.center) + MaxAbs(b.extents));
    float enter = 0;
    return b.IntersectRay(ray, enter) && enter <= maxDistance;
}
} // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask)
{
    bool found = false;
    float best = maxDistance;
    RaycastHit h;
    for (Collider* c : PhysicsWorld::Get().colliders()) {
        if (!Candidate(c, layerMask) || !MayHit(c, ray, best))
            continue;
        // The test on found lets a first hit at exactly maxDistance count. After that only a
        // strictly nearer one replaces it, and on a miss the caller's hit stays untouched.
        if (c->Raycast(ray, h, best) && (!found || h.distance < best)) {
            best = h.distance;
            hit = h;
            found = true;
        }
    }
    return found;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask)
{
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask)
{
    std::vector<RaycastHit> out;
    RaycastHit h;
    for (Collider* c : PhysicsWorld::Get().colliders())
        if (Candidate(c, layerMask) && MayHit(c, ray, maxDistance) && c->Raycast(ray, h, maxDistance))
            out.push_back(h);
    // Stable, so hits at equal distance keep the order in which the colliders were visited.
    std::stable_sort(out.begin(), out.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

glm::vec3 Physics::gravity()
{
    return PhysicsWorld::Get().gravity;
}

void Physics::SetGravity(const glm::vec3& g)
{
    PhysicsWorld::Get().gravity = g;
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore)
{
    if (!a || !b)
        return;
    PhysicsWorld::Get().Ignore(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b)
{
    return a && b && PhysicsWorld::Get().IsIgnored(a, b);
}

void Physics::Simulate(float step)
{
    PhysicsWorld::Get().Step(step);
}

} // namespace Engine
