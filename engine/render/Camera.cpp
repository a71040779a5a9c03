/*
 * Keeps each camera registered with the RenderSystem from construction to destruction and does its
 * geometry. The static lookups filter the list kept there. World points reach the viewport through
 * the two matrices and the screen through pixelRect(); the way back uses the field of view or
 * orthographic size directly instead of inverting a matrix. Nothing derived is stored, so a new
 * viewport, target or aspect counts from the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/VoxelModel.h"

namespace Engine {

Camera::Camera()
{
    RenderSystem::Get().Add(this);
}

Camera::~Camera()
{
    RenderSystem::Get().Remove(this);
}

Camera* Camera::main()
{
    for (Camera* c : RenderSystem::Get().cameras())
        if (c->IsAlive() && c->isActiveAndEnabled() && c->CompareTag("MainCamera"))
            return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras()
{
    std::vector<Camera*> out;
    for (Camera* c : RenderSystem::Get().cameras())
        if (c->IsAlive() && c->isActiveAndEnabled())
            out.push_back(c);
    return out;
}

void Camera::SetFieldOfView(float degrees)
{
    fieldOfView_ = std::clamp(degrees, 0.00001f, 179.0f);
}

Rect Camera::pixelRect() const
{
    float w = static_cast<float>(targetTexture_ ? targetTexture_->width() : Screen::width());
    float h = static_cast<float>(targetTexture_ ? targetTexture_->height() : Screen::height());
    // Both corners are clamped rather than the size, so a viewport hanging over an edge is
    // cropped: x -0.25 with width 1 gives 0 to 0.75, which is 600 of 800 pixels.
    float x0 = std::clamp(rect_.x, 0.0f, 1.0f), y0 = std::clamp(rect_.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect_.x + rect_.width, 0.0f, 1.0f), y1 = std::clamp(rect_.y + rect_.height, 0.0f, 1.0f);
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

float Camera::aspect() const
{
    if (aspect_ > 0)
        return aspect_;
    Rect r = pixelRect();
    // A viewport without height yields 1 instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

void Camera::Render()
{
    ++renderCount_;
    if (RenderBackend* backend = RenderSystem::Get().backend()) {
        if (!RenderSystem::Get().inFrame())
            RenderSystem::Get().NoteRenderOutsideFrame();
        VoxelModel::BuildChanged();
        backend->RenderCamera(*this);
        return;
    }
    // Without a backend, Depth and Nothing leave the target's pixels alone.
    if (targetTexture_ && (clearFlags_ == CameraClearFlags::SolidColor || clearFlags_ == CameraClearFlags::Skybox))
        targetTexture_->Clear(backgroundColor_);
}

glm::mat4 Camera::worldToCameraMatrix() const
{
    // Camera space looks down -z; the camera's transform looks down +z.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), transform().position()) * glm::mat4_cast(transform().rotation());
    // m places the camera in the world without its scale. Its inverse brings the world to the
    // camera, and z is flipped last, so that forward becomes -z.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) * glm::inverse(m);
}

glm::mat4 Camera::projectionMatrix() const
{
    float a = aspect();
    // The orthographic size is half the height: size 5 with aspect 2 spans 20 by 10 units.
    if (orthographic_)
        return glm::ortho(-orthographicSize_ * a, orthographicSize_ * a, -orthographicSize_, orthographicSize_, near_,
                          far_);
    return glm::perspective(glm::radians(fieldOfView_), a, near_, far_);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const
{
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    float w = orthographic_ ? 1.0f : clip.w;
    // A perspective point level with the eye has w 0; a tiny value avoids dividing by zero.
    if (w == 0.0f)
        w = 1e-20f;
    glm::vec3 ndc = glm::vec3(clip) / w;
    // View z is negative in front of the camera, so its sign is turned to give a positive
    // distance.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, -view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const
{
    // Point at distance z in front of the camera.
    float x = viewport.x * 2.0f - 1.0f, y = viewport.y * 2.0f - 1.0f;
    glm::vec3 local;
    if (orthographic_) {
        local = glm::vec3(x * orthographicSize_ * aspect(), y * orthographicSize_, viewport.z);
    } else {
        // Half the view's height at distance 1. At 90 degrees it is 1, so viewport (1, 0.5, 10)
        // with aspect 2 becomes (20, 0, 10) in the camera's own axes.
        float halfH = std::tan(glm::radians(fieldOfView_) * 0.5f);
        local = glm::vec3(x * halfH * aspect() * viewport.z, y * halfH * viewport.z, viewport.z);
    }
    return transform().position() + transform().rotation() * local;
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& screen) const
{
    Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0.0f, r.height > 0 ? (screen.y - r.y) / r.height : 0.0f,
            screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& viewport) const
{
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const
{
    glm::vec3 nearPoint = ViewportToWorldPoint(glm::vec3(viewport, near_));
    // Orthographic rays run parallel; perspective rays spread from the camera's position.
    if (orthographic_)
        return Ray(nearPoint, transform().forward());
    return Ray(nearPoint, nearPoint - transform().position());
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const
{
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint(glm::vec3(screen, 0.0f))));
}

} // namespace Engine
