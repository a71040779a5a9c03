/*
 * Gathers forces and torques between steps and turns them into velocity, position and rotation in
 * Step, which PhysicsWorld calls. The constructor and destructor register and unregister the body
 * there. Kinematic bodies ignore forces and are moved only through their transform.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

Rigidbody::Rigidbody()
{
    PhysicsWorld::Get().Add(this);
}

Rigidbody::~Rigidbody()
{
    PhysicsWorld::Get().Remove(this);
}

void Rigidbody::SetMass(float mass)
{
    // The negated comparison also refuses NaN; mass is a divisor in Step and for impulses.
    if (!(mass > 0.0f) || !std::isfinite(mass)) {
        Debug::LogWarning("Mass must be positive.");
        return;
    }
    mass_ = mass;
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    isKinematic_ = kinematic;
    if (kinematic) {
        force_ = torque_ = glm::vec3(0.0f);
    }
}

glm::vec3 Rigidbody::position() const
{
    return transform().position();
}

glm::quat Rigidbody::rotation() const
{
    return transform().rotation();
}

void Rigidbody::MovePosition(const glm::vec3& p)
{
    transform().SetPosition(p);
}

void Rigidbody::MoveRotation(const glm::quat& q)
{
    transform().SetRotation(q);
}

namespace {
// How an amount adds to the push gathered for the next step or, at once, to the velocity.
void ApplyAmount(const glm::vec3& amount, ForceMode mode, float mass, glm::vec3& gathered, glm::vec3& velocity)
{
    // With mass 2 and a step of 0.02, a Force of 10 adds 10 / 2 * 0.02 = 0.1 to the velocity,
    // while an Impulse of 10 adds 5 at once.
    switch (mode) {
    case ForceMode::Force:
        gathered += amount;
        break;
    case ForceMode::Acceleration:
        gathered += amount * mass;
        break;
    case ForceMode::Impulse:
        velocity += amount / mass;
        break;
    case ForceMode::VelocityChange:
        velocity += amount;
        break;
    }
}
} // namespace

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode)
{
    if (!isKinematic_)
        ApplyAmount(force, mode, mass_, force_, velocity_);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode)
{
    // Unit inertia per unit mass: a plain approximation of a voxel-sized body.
    if (!isKinematic_)
        ApplyAmount(torque, mode, mass_, torque_, angularVelocity_);
}

void Rigidbody::Step(float dt, const glm::vec3& gravity)
{
    if (isKinematic_) {
        force_ = torque_ = glm::vec3(0.0f);
        return;
    }
    glm::vec3 accel = force_ / mass_;
    if (useGravity_)
        accel += gravity;
    velocity_ += accel * dt;
    // Dividing rather than subtracting means that strong drag slows the body but can't reverse it:
    // drag 1 over 0.02 leaves about 98 percent.
    velocity_ *= 1.0f / (1.0f + drag_ * dt);
    angularVelocity_ += (torque_ / mass_) * dt;
    angularVelocity_ *= 1.0f / (1.0f + angularDrag_ * dt);
    // Gathered pushes last for one step, so a lasting force has to be added again each step.
    force_ = torque_ = glm::vec3(0.0f);

    Transform& t = transform();
    t.SetPosition(t.position() + velocity_ * dt);
    float w = glm::length(angularVelocity_);
    // Below this speed the axis would come from dividing by almost zero.
    if (w > 1e-7f) {
        glm::quat turn = glm::angleAxis(w * dt, angularVelocity_ / w);
        t.SetRotation(glm::normalize(turn * t.rotation()));
    }
}

} // namespace Engine
