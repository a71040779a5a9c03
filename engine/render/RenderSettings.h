#pragma once
// Scene-wide render values: the skybox material (drawn by cameras that clear to the skybox), the
// ambient light and the direction of the sun light.
#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace Engine {

class Material;

class RenderSettings
{
public:
    // Shader "Skybox/Gradient": "_Color" at the horizon and below, "_Color2" at the top.
    static const std::shared_ptr<Material>& skybox();
    static void SetSkybox(std::shared_ptr<Material> material);
    static Color ambientLight();
    static void SetAmbientLight(const Color& c);
    // The direction the light travels (normalised; a zero vector is refused).
    static glm::vec3 sunDirection();
    static void SetSunDirection(const glm::vec3& direction);
    // Back to no skybox, grey ambient light and a sun from above, behind and to the left.
    static void Reset();
};

} // namespace Engine
