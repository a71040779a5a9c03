#include "foundation/scene/LookAtCamera.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Corvane::Utils {

namespace {
// The rotation whose forward (+z) is the direction, with up as near to up as it can be.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up)
{
    glm::vec3 f = glm::normalize(forward);
    glm::vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f)
        r = glm::vec3(1, 0, 0); // looking straight up or down
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}
} // namespace

void LookAtCamera::LateUpdate()
{
    Engine::Camera* cam = Engine::Camera::main();
    if (!cam)
        return;
    glm::vec3 point = cam->transform().position();
    if (invert)
        point = -point;
    Engine::Transform& t = transform();
    glm::vec3 dir = point - t.position();
    if (glm::length(dir) < 1e-6f)
        return;
    glm::vec3 current = t.eulerAngles();
    t.SetRotation(LookRotation(dir, glm::vec3(0, 1, 0)));
    glm::vec3 look = t.eulerAngles();
    glm::vec3 angles(ignoreX ? current.x : look.x, ignoreY ? current.y : look.y, ignoreZ ? current.z : look.z);
    t.SetEulerAngles(angles);
}

} // namespace Corvane::Utils
