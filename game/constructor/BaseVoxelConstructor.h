/*
 * Holds the shared state of a constructor and fixes the order in which voxels are created, linked,
 * tapped and shown. Initialize has to come first, since it loads the templates handed to later
 * voxels. Taps enter at OnClickVoxel and OnHoldClickVoxel, and the virtuals with empty bodies are
 * where a subclass prepares the matrices, removes voxels or reacts to a placement.
 */
#pragma once
// The voxel model of a construction game: the definition and controller matrices, the floor pieces,
// and placing and removing voxels through the nodes.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/constructor/layout/IModelsUsher.h"
#include "game/constructor/voxels/IVoxelController.h"
#include "game/constructor/voxels/MatrixHelper.h"

namespace Engine {
class Template;
}

namespace Game::Logic::Gameplay::Constructor {

class VoxelController;
class FloorVoxelController;

class BaseVoxelConstructor : public Engine::Behaviour
{
public:
    using Side = GameData::Voxel::Side;
    using DefinitionMatrix = Matrix3<const GameData::VoxelDefinition*>;
    using ControllerMatrix = Matrix3<Engine::Ref<VoxelController>>;

    static constexpr const char* VOXEL_TEMPLATE = "Templates/Screens/Gameplay/Voxel";
    static constexpr const char* NODE_TEMPLATE = "Templates/Screens/Gameplay/VoxelNode";
    static constexpr const char* FLOOR_TEMPLATE = "Templates/Screens/Gameplay/FloorVoxel";

    std::string TypeName() const override { return "BaseVoxelConstructor"; }

    virtual void Initialize(Engine::SceneObject* levelContainer);
    virtual void UpdateGame() {}
    virtual void CreateFloorVoxels() {}
    virtual void CreateInitialVoxels() {}
    // Supplies the object of one voxel; on null, CreateVoxel stops before it touches the matrix.
    virtual VoxelController* CreateVoxelSceneObject(const glm::vec3& position);
    virtual VoxelController* CreateVoxel(const GameData::VoxelDefinition* definition, const glm::vec3& position,
                                         bool isVisible, bool animate, bool canBeRemoved);
    virtual void OnClickVoxel(IVoxelController* controller, Side side);
    virtual void OnHoldClickVoxel(IVoxelController* controller);
    virtual void SetupOuterVoxel(VoxelController& controller, const glm::vec3& position);
    virtual void SetupInnerVoxel(VoxelController& controller, const glm::vec3& position);
    virtual VoxelController* GetOrCreateVoxel(IVoxelController* controller, Side side);
    virtual void UpdateNeighbourNodes(IVoxelController* controller);
    // Runs inside Initialize, before the floor is made; the place for a subclass to fill
    // VoxelsDefinitionMatrix, without which taps find nowhere to build.
    virtual void InitVoxelsMatrix() {}
    virtual void OnRemoveVoxel(IVoxelController*) {}
    // Gives the animate flag when a tap shows a voxel.
    virtual bool AnimateOnPlace() { return true; }
    // Called once a tapped voxel has its colour and is visible, and not for voxels made through
    // CreateVoxel directly.
    virtual void VoxelCreated(IVoxelController*) {}
    virtual void OnBombPressed() { ResetAll(); }
    virtual void ResetAll() {}

    FloorVoxelController* CreateFloorVoxel(const glm::vec3& position, const GameData::VoxelDefinition* definition);
    void SetVoxelNeighbours(VoxelController& voxel, const glm::vec3& position);
    void SetupVoxel(VoxelController& voxel, const glm::vec3& position);
    void OnCreateVoxel(IVoxelController* controller, Side side);
    void SetColorSelected(const std::string& color) { selectedColor = color; }
    const std::string& SelectedColor() const { return selectedColor; }

    Engine::SceneObject* LevelContainer() const { return levelContainer.get(); }
    const ControllerMatrix& ControllersMatrix() const { return VoxelsControllersMatrix; }
    const DefinitionMatrix& DefinitionsMatrix() const { return VoxelsDefinitionMatrix; }
    // Null where no controller has been made yet, so callers must test the result.
    VoxelController* ControllerAt(const glm::vec3& position) const;
    const std::vector<Engine::Ref<FloorVoxelController>>& FloorVoxels() const { return FloorVoxelsControllers; }
    IModelsUsher* Usher() const { return usherStrategy.get(); }
    bool IsExploding() const { return isExploding; }

    // The palette writes the colour placed by a tap here.
    std::string selectedColor;
    int PLATFORM_SIZE_LIMIT = 11;

protected:
    Engine::Ref<Engine::SceneObject> levelContainer;
    DefinitionMatrix VoxelsDefinitionMatrix;
    ControllerMatrix VoxelsControllersMatrix;
    // Grows by one with each CreateFloorVoxel that succeeds; a failed one adds nothing.
    std::vector<Engine::Ref<FloorVoxelController>> FloorVoxelsControllers;
    // While true, OnCreateVoxel ignores taps. The base class only reads it.
    bool isExploding = false;
    std::shared_ptr<Engine::Template> voxelTemplate;
    std::shared_ptr<Engine::Template> nodeTemplate;
    // Null until the first CreateFloorVoxel, unlike the two above, which Initialize loads.
    std::shared_ptr<Engine::Template> floorTemplate;

public:
    // Owned here and may be null, which the base class tests before each use. It gives platform
    // ids, boundary positions and floor containers, so set it before creating voxels: they receive
    // their id and boundary flag once, at setup.
    std::unique_ptr<IModelsUsher> usherStrategy;
};

} // namespace Game::Logic::Gameplay::Constructor
