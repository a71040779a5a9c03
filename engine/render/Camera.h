#pragma once
// Cameras: perspective or orthographic projection, viewport, target texture, conversions between
// world, viewport and screen points (screen origin at the bottom left, in pixels).
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/physics/Ray.h"
#include "engine/render/Rect.h"

namespace Engine {

class RenderTexture;

enum class CameraClearFlags
{
    Skybox,
    SolidColor,
    Depth,
    Nothing,
};

class Camera : public Behaviour
{
public:
    Camera();
    ~Camera() override;

    // The first enabled camera on an active object tagged "MainCamera", or none.
    static Camera* main();
    // Enabled cameras on active objects, in creation order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

    float fieldOfView() const { return fieldOfView_; }
    // Vertical angle in degrees, kept within 0.00001..179.
    void SetFieldOfView(float degrees);
    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool ortho) { orthographic_ = ortho; }
    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }
    // Width over height: the pixel rectangle's unless set.
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect > 0 ? aspect : 0; }
    void ResetAspect() { aspect_ = 0; }

    // The viewport as a share of the target (0..1).
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }
    // The viewport in pixels of the target (the render texture, else the screen).
    Rect pixelRect() const;
    int pixelWidth() const { return static_cast<int>(pixelRect().width); }
    int pixelHeight() const { return static_cast<int>(pixelRect().height); }
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& c) { backgroundColor_ = c; }

    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { targetTexture_ = std::move(target); }

    // Renders once now into the target texture, or the screen without one, through the render backend
    // (headless: only clears the target's pixel buffer to the background colour).
    void Render();
    int renderCount() const { return renderCount_; }

    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    // x, y in pixels, z the distance in world units in front of the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    // A ray from the near plane through the screen point.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

private:
    friend class RenderSystem;
    float fieldOfView_ = 60.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float aspect_ = 0; // 0: from the pixel rectangle
    Rect rect_{0, 0, 1, 1};
    float depth_ = 0;
    int cullingMask_ = -1;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    std::shared_ptr<RenderTexture> targetTexture_;
    int renderCount_ = 0;
};

} // namespace Engine
