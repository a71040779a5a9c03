#pragma once
// Shakes a transform about its rest position, for a time or until stopped.
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {
class Transform;
}

namespace Game::Utils {

class Shaker : public Engine::Behaviour
{
public:
    // Shakes this object by up to force per axis, for duration seconds (none: until Stop).
    void Shake(const glm::vec3& force, std::optional<float> duration);
    // A new object "CameraShaker" whose shaker shakes target.
    static Shaker* Create(const glm::vec3& force, std::optional<float> duration, Engine::Transform* target);

    Engine::Transform* Target() const { return target.get(); }
    // A different target: the old one goes back to its rest position first. The new target's local
    // position becomes the rest position, unless it is the target already shaking (its rest stays).
    void SetTarget(Engine::Transform* newTarget);
    // Puts the target back at rest.
    void Stop();

    void Update() override;
    // A shaker switched off mid-shake leaves its target at rest.
    void OnDisable() override;

    glm::vec3 force{0.0f};
    std::optional<float> duration;
    glm::vec3 center{0.0f};
    bool shaking = false;

private:
    void ApplyShake();
    Engine::Ref<Engine::Transform> target;
};

} // namespace Game::Utils
