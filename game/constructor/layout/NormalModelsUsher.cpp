/*
 * Lays out a model that needs a single platform. Initialize picks a template by the parity of the
 * model's sides, turns it if needed, and creates an outer and an inner voxel container centred
 * over it.
 */
#include "game/constructor/layout/NormalModelsUsher.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "player/blueprints/BlueprintDefinition.h"

namespace Game::Logic::Gameplay::Constructor {

// Parity alone decides: 8 by 6 takes 10x10, 7 by 9 takes 11x11, and a mixed pair takes 10x11.
// PlatformTurn then turns that shared template for an even width with an odd depth, so 8 by 7 is
// turned and 7 by 8 is not.
std::string NormalModelsUsher::PlatformTemplateName(int width, int depth)
{
    bool widthEven = width % 2 == 0, depthEven = depth % 2 == 0;
    std::string name = widthEven && depthEven     ? "plataforma10x10"
                       : !widthEven && !depthEven ? "plataforma11x11"
                                                  : "plataforma10x11";
    return "Templates/Screens/Gameplay/" + name;
}

float NormalModelsUsher::PlatformTurn(int width, int depth)
{
    return depth % 2 != 0 && width % 2 == 0 ? 90.0f : 0.0f;
}

void NormalModelsUsher::Initialize(std::shared_ptr<GameData::BlueprintDefinition> definition,
                                   Engine::Transform* parentTransform, const std::string& platformTextureName)
{
    bpDef = std::move(definition);
    parent = parentTransform;
    int w = bpDef ? bpDef->Width() : 0, d = bpDef ? bpDef->Depth() : 0;
    totalVoxels = bpDef ? static_cast<int>(bpDef->VoxelsDef().size()) : 0;

    float turn = PlatformTurn(w, d);
    if (Engine::SceneObject* platform =
            UsherUtils::CreatePlatformObject(PlatformTemplateName(w, d), parentTransform, platformTextureName)) {
        Engine::Transform& t = platform->transform();
        t.SetLocalRotation(t.localRotation() * glm::quat(glm::radians(glm::vec3(0.0f, turn, 0.0f))));
        // A quarter turn exchanges the platform's two horizontal axes, so the template's x and z
        // offsets are exchanged as well.
        if (turn != 0.0f) {
            glm::vec3 p = t.localPosition();
            t.SetLocalPosition(glm::vec3(p.z, p.y, p.x));
        }
        Platform = platform;
    }

    Engine::SceneObject* container =
        Engine::SceneObject::Create("VoxelsContainer", parentTransform ? &parentTransform->gameObject() : nullptr);
    Engine::SceneObject* inner = Engine::SceneObject::Create("InnerVoxelsContainer", container);
    // Centres the voxel indexes on the parent's origin: a width of 10 gives -4.5, putting 0 to 9
    // at -4.5 to 4.5, and a width of 11 gives -5.
    container->transform().SetLocalPosition(
        glm::vec3(0.5f - static_cast<float>(w) / 2.0f, 0.0f, 0.5f - static_cast<float>(d) / 2.0f));
    VoxelsContainer = &container->transform();
    InnerVoxelContainer = &inner->transform();
}

} // namespace Game::Logic::Gameplay::Constructor
