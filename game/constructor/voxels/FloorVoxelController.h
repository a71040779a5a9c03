/*
 * Declares a floor piece that can stand wherever a voxel's controller is expected. It has no
 * colour, definition or platform of its own, so those queries give fixed empty answers, while
 * position, visibility and neighbours are real state. Clicks arrive from its node and leave
 * through the stored handler.
 */
#pragma once
// A floor piece under a ground-layer slot: one upward node that places the slot's voxel.
#include <functional>

#include "engine/core/Object.h"
#include "foundation/scene/ClickeableSceneObject.h"
#include "game/constructor/voxels/IVoxelController.h"

namespace Engine {
class Template;
}

namespace Game::Logic::Gameplay::Constructor {

class VoxelNodeController;

class FloorVoxelController : public Game::Utils::ClickeableSceneObject, public IVoxelController
{
public:
    using Side = GameData::Voxel::Side;
    std::string TypeName() const override { return "FloorVoxelController"; }

    // The position passed in is the slot's, not the piece's own, which lies one unit lower.
    void Setup(const glm::vec3& position, std::function<void(IVoxelController*, Side)> onCreate,
               const GameData::VoxelDefinition* topNeighborDefinition, std::shared_ptr<Engine::Template> nodeTemplate);
    void CreateSphere(const GameData::VoxelDefinition* neighborDefinition, Side side);
    // Switches the node alone; SetVisibility switches the whole piece.
    void UpdateNode(bool visible);
    void OnClickNode(Side side);
    void DisableRenderer();

    glm::vec3 GetPosition() const override { return VoxelPosition; }
    int GetSize() const override { return 1; }
    void SetVisibility(bool visible, bool animate) override;
    bool IsVisible() const override { return isActiveAndEnabled(); }
    // There is no colour to get wrong, so a floor piece always counts as correct.
    bool IsCorrect() const override { return true; }
    std::string CurrentColor() const override { return {}; }
    const GameData::VoxelDefinition* Definition() const override { return nullptr; }
    bool IsOuterVoxel() const override { return false; }
    std::string GetPlatformId() const override { return {}; }
    bool IsActiveAndEnabled() const override { return isActiveAndEnabled(); }
    const NeighborDefinitions& NeighborsDefinition() const override { return neighborsDefinition; }
    void NeighborsDefinition(NeighborDefinitions value) override { neighborsDefinition = std::move(value); }

    // Null before Setup has spawned a node, and again once that node is gone.
    VoxelNodeController* Node() const { return nodeController.get(); }

    glm::vec3 VoxelPosition{0.0f};
    // A plain pointer that keeps nothing alive, so the definition must outlast its use here.
    const GameData::VoxelDefinition* topNeighborDefinition = nullptr;
    Engine::Ref<Engine::SceneObject> sphereContainer;
    Engine::Ref<Engine::SceneObject> container;

private:
    // May be empty, in which case a click on the node does nothing.
    std::function<void(IVoxelController*, Side)> onCreate;
    NeighborDefinitions neighborsDefinition;
    Engine::Ref<VoxelNodeController> nodeController;
    std::shared_ptr<Engine::Template> nodeTemplate;
};

} // namespace Game::Logic::Gameplay::Constructor
