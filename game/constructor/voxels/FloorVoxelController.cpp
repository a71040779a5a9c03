/*
 * Puts a floor piece below a slot and spawns one node on its top side. A click on that node passes
 * through OnClickNode to the create handler, together with this piece and the side. Setup must
 * store the template before it calls CreateSphere, which spawns the node from it.
 */
#include "game/constructor/voxels/FloorVoxelController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/constructor/voxels/VoxelNodeController.h"

namespace Game::Logic::Gameplay::Constructor {

void FloorVoxelController::Setup(const glm::vec3& position, std::function<void(IVoxelController*, Side)> create,
                                 const GameData::VoxelDefinition* top, std::shared_ptr<Engine::Template> node)
{
    topNeighborDefinition = top;
    onCreate = std::move(create);
    nodeTemplate = std::move(node);
    // A slot at (2, 0, 3) gets its floor piece at (2, -1, 3).
    VoxelPosition = position + glm::vec3(0.0f, -1.0f, 0.0f);
    transform().SetLocalPosition(VoxelPosition);
    neighborsDefinition.clear();
    // Without a definition above, the neighbour map stays empty, but the node is still asked for.
    if (top)
        neighborsDefinition[Side::Top] = top;
    CreateSphere(top, Side::Top);
}

void FloorVoxelController::CreateSphere(const GameData::VoxelDefinition* neighborDefinition, Side side)
{
    // Without a container of its own for nodes, the piece itself is the parent.
    Engine::SceneObject& holder = sphereContainer ? *sphereContainer.get() : gameObject();
    Engine::Ref<FloorVoxelController> self(this);
    auto onClick = [self](Side s) {
        if (auto* floor = self.get())
            floor->OnClickNode(s);
    };
    if (auto* node = VoxelNodeController::Spawn(
            nodeTemplate, holder, neighborDefinition, onClick, [] {}, side))
        nodeController = node;
}

void FloorVoxelController::UpdateNode(bool visible)
{
    if (auto* node = nodeController.get())
        node->SetVisible(visible);
}

void FloorVoxelController::OnClickNode(Side side)
{
    if (onCreate)
        onCreate(this, side);
}

void FloorVoxelController::DisableRenderer()
{
    if (auto* renderer = gameObject().GetComponentInChildren<Engine::Renderer>(true))
        renderer->SetEnabled(false);
}

// The animate argument is ignored: a floor piece is switched at once.
void FloorVoxelController::SetVisibility(bool visible, bool)
{
    gameObject().SetActive(visible);
}

} // namespace Game::Logic::Gameplay::Constructor
