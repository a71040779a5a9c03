#include "engine/render/RenderSettings.h"

#include "engine/core/Application.h"
#include "engine/render/Material.h"

namespace Engine {

namespace {
std::shared_ptr<Material>& Sky()
{
    static std::shared_ptr<Material> sky;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        Application::worldReset().Add([] { Sky().reset(); });
    }
    return sky;
}
} // namespace

const std::shared_ptr<Material>& RenderSettings::skybox()
{
    return Sky();
}

void RenderSettings::SetSkybox(std::shared_ptr<Material> material)
{
    Sky() = std::move(material);
}

} // namespace Engine
