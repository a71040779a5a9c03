/*
 * Keeps the scene's sky and light values in one state made on first use, which also hooks Reset to
 * the world reset.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Application.h"
#include "engine/render/Material.h"

namespace Engine {

namespace {

struct State
{
    std::shared_ptr<Material> skybox;
    Color ambient{0.4f, 0.4f, 0.4f, 1.0f};
    glm::vec3 sun = glm::normalize(glm::vec3(0.4f, -1.0f, 0.6f));
};

State& S()
{
    // The hook is added inside the initialiser so that it is registered just once.
    static State* s = [] {
        auto* st = new State();
        Application::worldReset().Add([] { RenderSettings::Reset(); });
        return st;
    }();
    return *s;
}

} // namespace

const std::shared_ptr<Material>& RenderSettings::skybox()
{
    return S().skybox;
}

void RenderSettings::SetSkybox(std::shared_ptr<Material> material)
{
    S().skybox = std::move(material);
}

Color RenderSettings::ambientLight()
{
    return S().ambient;
}

void RenderSettings::SetAmbientLight(const Color& c)
{
    S().ambient = c;
}

glm::vec3 RenderSettings::sunDirection()
{
    return S().sun;
}

void RenderSettings::SetSunDirection(const glm::vec3& direction)
{
    // Normalising a zero vector would divide by zero, so the last direction stays; (0, -2, 0) is
    // stored as (0, -1, 0).
    if (glm::length(direction) > 0)
        S().sun = glm::normalize(direction);
}

void RenderSettings::Reset()
{
    // A fresh State brings back the defaults from its member initialisers and drops the hold on
    // the skybox.
    S() = State();
}

} // namespace Engine
