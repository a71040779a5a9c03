#pragma once
// Fits the map's camera to the window: a portrait window sees the map as it is laid out; a wider one
// sees it at the scale the interface takes there (matched half by width, half by height), so the
// islands and their labels keep their size on screen instead of shrinking into a narrow column. The
// background behind the map is widened to the view.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Camera;
class Transform;
} // namespace Engine

namespace Game::Map {

class MapCameraFit : public Engine::Behaviour
{
public:
    std::string TypeName() const override { return "MapCameraFit"; }

    // The widest window shape the map is laid out for: 9:16.
    static constexpr float PORTRAIT_ASPECT = 9.0f / 16.0f;
    // The camera's half height for a window of that aspect (width over height).
    static float OrthographicSizeFor(float portraitSize, float aspect);

    Engine::Ref<Engine::Transform> background;

    void Awake() override;
    void LateUpdate() override;
    // Applies the fit for the current screen at once.
    void Fit();
    // The camera's half height as laid out for a portrait window.
    float PortraitSize() const { return portraitSize_; }

private:
    Engine::Ref<Engine::Camera> camera_;
    float portraitSize_ = 0;
    glm::vec3 backgroundScale_{1.0f};
    float fittedAspect_ = -1;
};

} // namespace Game::Map
