#pragma once
// Scene-wide render settings: the sky material.
#include <memory>

namespace Engine {

class Material;

class RenderSettings
{
public:
    static const std::shared_ptr<Material>& skybox();
    // None removes the sky.
    static void SetSkybox(std::shared_ptr<Material> material);
};

} // namespace Engine
