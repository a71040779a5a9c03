/*
 * Keeps the registry of live colliders and bodies, the gravity, and the pairs that must not
 * collide, and advances them by Step. Pointers are registered through Add and must be taken out
 * through Remove before the object dies.
 */
#pragma once
// Engine-internal: the live colliders and bodies and the simulation.
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/IndexedList.h"

namespace Engine {

class Collider;
class Rigidbody;

class PhysicsWorld
{
public:
    static PhysicsWorld& Get();

    void Add(Collider* c);
    void Remove(Collider* c);
    void Add(Rigidbody* b);
    void Remove(Rigidbody* b);
    const std::vector<Collider*>& colliders() const { return colliders_.items(); }
    const std::vector<Rigidbody*>& bodies() const { return bodies_.items(); }

    void Step(float dt);
    void Ignore(const Collider* a, const Collider* b, bool ignore);
    bool IsIgnored(const Collider* a, const Collider* b) const;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

private:
    PhysicsWorld();
    void ResolveContacts();
    IndexedList<Collider> colliders_;
    IndexedList<Rigidbody> bodies_;
    // The standard library has no hash for pairs. This one depends on the order of the two
    // pointers, so keys must be stored lower address first.
    struct PairHash
    {
        std::size_t operator()(const std::pair<const Collider*, const Collider*>& p) const
        {
            return std::hash<const void*>()(p.first) * 31u ^ std::hash<const void*>()(p.second);
        }
    };
    std::unordered_set<std::pair<const Collider*, const Collider*>, PairHash> ignored_;
};

} // namespace Engine
