#pragma once
// The root of a drawn interface: its rectangle covers the screen in canvas units (pixels divided by
// the scale factor). Layout and meshes are brought up to date once a frame, after LateUpdate.
//
// Canvas space: a screen point p (pixels from the bottom left) lies at (p - screen / 2) / scaleFactor
// in the root canvas's own coordinates, so a canvas object at the world origin centres the screen.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace Engine {
class Camera;
}

namespace Engine::UI {

class RectTransform;

enum class RenderMode
{
    ScreenSpaceOverlay,
    ScreenSpaceCamera,
    WorldSpace,
};

class Canvas : public Behaviour
{
public:
    std::string TypeName() const override { return "Canvas"; }

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Root canvases with a higher order are drawn (and hit) over lower ones.
    int sortingOrder = 0;
    float referencePixelsPerUnit = 100.0f;
    // Screen-space camera canvases are drawn by this camera over its picture (as an overlay without one).
    Ref<Camera> worldCamera;

    float scaleFactor() const { return scaleFactor_; }
    // Values of 0 or less are refused (the canvas keeps its factor).
    void SetScaleFactor(float factor);
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;

    // Screen pixels to world space through this canvas's root, and back.
    glm::vec3 ScreenToWorld(const glm::vec2& screenPoint) const;
    glm::vec2 WorldToScreen(const glm::vec3& worldPoint) const;

    // The enabled root canvases, lowest sorting order first (creation order on ties).
    static std::vector<Canvas*> RootCanvases();
    // Scalers, root sizes and layout groups of every canvas, now.
    static void ForceUpdateCanvases();
    // The same, only when something changed since the last update.
    static void UpdateCanvasesIfDirty();
    static void MarkLayoutDirty();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Applies the scaler and sizes the root rectangle to the screen.
    void UpdateRoot();

private:
    float scaleFactor_ = 1.0f;
    long order_ = 0;
};

} // namespace Engine::UI
