#pragma once
// Scene queries and simulation settings.
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/LayerMask.h"
#include "engine/physics/Ray.h"

namespace Engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit
{
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;

    Transform* transform() const;
    Rigidbody* rigidbody() const;
};

class Physics
{
public:
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // The nearest enabled collider (triggers included) on an active object of a layer in the mask.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = LayerMask::DefaultRaycastLayers);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, int layerMask = LayerMask::DefaultRaycastLayers);
    // Every hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                              int layerMask = LayerMask::DefaultRaycastLayers);

    static glm::vec3 gravity();
    static void SetGravity(const glm::vec3& g);

    // Collisions between the two colliders are skipped until told otherwise.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    // Runs one simulation step by hand (the engine runs one per fixed step).
    static void Simulate(float step);
};

} // namespace Engine
