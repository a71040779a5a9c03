#pragma once
// A body moved by the fixed-step simulation: gravity, forces, impulses, velocity.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace Engine {

enum class ForceMode
{
    Force,          // mass * distance / time^2, spread over the step
    Acceleration,   // distance / time^2, ignores mass
    Impulse,        // mass * distance / time, at once
    VelocityChange, // distance / time, at once, ignores mass
};

class Rigidbody : public Component
{
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return mass_; }
    // Masses at or below zero are refused (the body keeps its mass).
    void SetMass(float mass);
    float drag() const { return drag_; }
    void SetDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use) { useGravity_ = use; }
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect) { detectCollisions_ = detect; }

    glm::vec3 velocity() const { return velocity_; }
    void SetVelocity(const glm::vec3& v) { velocity_ = v; }
    glm::vec3 angularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const glm::vec3& w) { angularVelocity_ = w; }

    glm::vec3 position() const;
    glm::quat rotation() const;
    void MovePosition(const glm::vec3& p);
    void MoveRotation(const glm::quat& q);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

private:
    friend class PhysicsWorld;
    template <typename> friend class IndexedList;
    void Step(float dt, const glm::vec3& gravity);
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 force_{0.0f};  // accumulated for the next step
    glm::vec3 torque_{0.0f}; // the same for turning
    std::size_t index_ = 0;
};

} // namespace Engine
