#pragma once
// Starting and stopping tweens. Every factory returns the running tween, which can be configured
// further in the same frame (ease, delay, loops, callbacks) and kept to kill it later.
#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Camera;
class Material;
class SpriteRenderer;
class Transform;

class Tweener
{
public:
    static TweenPtr Move(Transform* target, const glm::vec3& to, float duration);
    static TweenPtr MoveLocal(Transform* target, const glm::vec3& to, float duration);
    static TweenPtr Scale(Transform* target, const glm::vec3& to, float duration);
    // Spherical blend between world rotations.
    static TweenPtr Rotate(Transform* target, const glm::quat& to, float duration);
    static TweenPtr RotateLocal(Transform* target, const glm::quat& to, float duration);
    // Euler angles in degrees blended axis by axis, so (0, -360, 0) relative is one full turn.
    static TweenPtr EulerAngles(Transform* target, const glm::vec3& to, float duration);
    static TweenPtr LocalEulerAngles(Transform* target, const glm::vec3& to, float duration);
    static TweenPtr FieldOfView(Camera* target, float to, float duration);
    // A colour property of a material ("_Color"); the tween holds the material weakly.
    static TweenPtr MaterialColor(const std::shared_ptr<Material>& material, const std::string& property,
                                  const Color& to, float duration);
    static TweenPtr SpriteColor(SpriteRenderer* target, const Color& to, float duration);
    // Plain values through a getter and setter; target (may be none) is the object whose death drops it.
    static TweenPtr Float(Object* target, std::function<float()> get, std::function<void(float)> set, float to,
                          float duration);
    static TweenPtr Vector3(Object* target, std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                            const glm::vec3& to, float duration);
    static TweenPtr ColorValue(Object* target, std::function<Color()> get, std::function<void(const Color&)> set,
                               const Color& to, float duration);
    // A number running from one value to another, handed to update each frame.
    static TweenPtr Value(float from, float to, float duration, std::function<void(float)> update);

    // Kills the tweens of that target (with complete, they first jump to their end).
    static int Kill(const Object* target, bool complete = false);
    static int KillById(const std::string& id, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object* target);
    static int activeCount();

    // The ease a new tween starts with; QuartIn unless changed.
    static Ease defaultEase();
    static void SetDefaultEase(Ease ease);

    // Adds a tween made by hand to the system.
    static TweenPtr Start(TweenPtr tween);
};

} // namespace Engine
