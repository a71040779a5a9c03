#include "game/constructor/voxels/VoxelNodeController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/scene/TextureChanger.h"

namespace Game::Logic::Gameplay::Constructor {

void VoxelNodeController::Setup(const GameData::VoxelDefinition* neighborDefinition, std::function<void(Side)> click,
                                std::function<void()> hold, Side s)
{
    onClick = std::move(click);
    onHold = std::move(hold);
    NeighborDefinition = neighborDefinition;
    visible = true;
    SetPosition(s);
    SetupTexture(neighborDefinition);
}

VoxelNodeController* VoxelNodeController::Spawn(const std::shared_ptr<Engine::Template>& nodeTemplate,
                                                Engine::SceneObject& holder,
                                                const GameData::VoxelDefinition* neighborDefinition,
                                                std::function<void(Side)> onClick, std::function<void()> onHold,
                                                Side side)
{
    if (!neighborDefinition || !nodeTemplate)
        return nullptr;
    Engine::SceneObject* nodeObject = Engine::Instantiate(nodeTemplate, &holder);
    auto* node = nodeObject ? nodeObject->GetComponent<VoxelNodeController>() : nullptr;
    if (node)
        node->Setup(neighborDefinition, std::move(onClick), std::move(onHold), side);
    return node;
}

void VoxelNodeController::SetPosition(Side value)
{
    side = value;
    const auto& rotations = GameData::Voxel::NodeRotation();
    auto it = rotations.find(value);
    if (it != rotations.end())
        transform().SetLocalRotation(it->second);
}

void VoxelNodeController::SetupTexture(const GameData::VoxelDefinition* definition)
{
    if (!definition)
        return;
    if (auto* renderer = gameObject().GetComponentInChildren<Engine::MeshRenderer>(true))
        Game::Utils::TextureChanger::Instance().TintTexture(
            renderer, std::string(Game::Utils::TextureChanger::PREFIX_NODE) + definition->Color());
}

void VoxelNodeController::SetVisible(bool value)
{
    gameObject().SetActive(value);
    visible = value;
}

void VoxelNodeController::OnTap()
{
    if (onClick)
        onClick(side);
}

void VoxelNodeController::OnHold()
{
    if (onHold)
        onHold();
}

} // namespace Game::Logic::Gameplay::Constructor
