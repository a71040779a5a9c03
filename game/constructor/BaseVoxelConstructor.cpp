/*
 * Builds the voxel grid of a construction level and turns taps on it into new voxels. Initialize
 * loads the voxel and node templates before it calls the matrix and floor hooks, because voxels
 * and floor pieces are handed the node template at setup. A tap comes back through the callbacks
 * given there, is turned into a neighbouring grid position, and reuses or creates the controller
 * at that position before showing it. The definition matrix says where a voxel may stand, and the
 * controller matrix holds those already made.
 */
#include "game/constructor/BaseVoxelConstructor.h"

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "foundation/core/AssetsManager.h"
#include "game/constructor/voxels/FloorVoxelController.h"
#include "game/constructor/voxels/VoxelController.h"

namespace Game::Logic::Gameplay::Constructor {

using Corvane::Utils::Assets::AssetsManager;

namespace {
std::string PositionText(const glm::vec3& p)
{
    // The casts cut fractions toward zero, so (2.9, 0, 1) is printed as (2, 0, 1).
    return Engine::Format("({0}, {1}, {2})", static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(p.z));
}
} // namespace

void BaseVoxelConstructor::Initialize(Engine::SceneObject* level)
{
    levelContainer = level;
    voxelTemplate = AssetsManager::LoadTemplate(VOXEL_TEMPLATE);
    nodeTemplate = AssetsManager::LoadTemplate(NODE_TEMPLATE);
    // The matrices come before the floor, so an override of CreateFloorVoxels can already read the
    // definitions.
    InitVoxelsMatrix();
    CreateFloorVoxels();
}

VoxelController* BaseVoxelConstructor::ControllerAt(const glm::vec3& position) const
{
    return MatrixHelper::GetVoxelFromMatrix(VoxelsControllersMatrix, position).get();
}

VoxelController* BaseVoxelConstructor::CreateVoxelSceneObject(const glm::vec3&)
{
    // With no object here, CreateVoxel gives null too, until a subclass overrides this.
    return nullptr;
}

VoxelController* BaseVoxelConstructor::CreateVoxel(const GameData::VoxelDefinition* definition,
                                                   const glm::vec3& position, bool isVisible, bool animate,
                                                   bool canBeRemoved)
{
    VoxelController* voxel = CreateVoxelSceneObject(position);
    if (!voxel)
        return nullptr;
    bool boundary = usherStrategy && usherStrategy->IsBoundaryPosition(position);
    // The callbacks hold a Ref and test it at each call, so a tap that finds the constructor gone
    // does nothing.
    Engine::Ref<BaseVoxelConstructor> self(this);
    voxel->Setup(
        definition, position,
        [self](IVoxelController* c, Side side) {
            if (auto* constructor = self.get())
                constructor->OnClickVoxel(c, side);
        },
        [self](IVoxelController* c) {
            if (auto* constructor = self.get())
                constructor->OnHoldClickVoxel(c);
        },
        [self](IVoxelController* c) {
            if (auto* constructor = self.get())
                constructor->UpdateNeighbourNodes(c);
        },
        nodeTemplate, levelContainer.get(), boundary,
        usherStrategy ? usherStrategy->GetPlatformId(position) : std::string(), canBeRemoved);
    // From here on ControllerAt finds the voxel, so the setup hooks below can already look it up.
    // SetVoxelNeighbours compares platform ids and therefore has to follow Setup, which receives
    // the id.
    MatrixHelper::AddVoxelToMatrix(VoxelsControllersMatrix, position, Engine::Ref<VoxelController>(voxel));
    SetVoxelNeighbours(*voxel, position);
    SetupVoxel(*voxel, position);
    // These are the controllers that already exist around the position, while SetVoxelNeighbours
    // worked from the definitions, built or not.
    voxel->UpdateNodes(MatrixHelper::GetDirectNeighbours(VoxelsControllersMatrix, position));
    voxel->SetVisibility(isVisible, animate);
    return voxel;
}

FloorVoxelController* BaseVoxelConstructor::CreateFloorVoxel(const glm::vec3& position,
                                                             const GameData::VoxelDefinition* definition)
{
    // Loaded on first use, not in Initialize. If the load gives null, the next call tries again.
    if (!floorTemplate)
        floorTemplate = AssetsManager::LoadTemplate(FLOOR_TEMPLATE);
    if (!floorTemplate)
        return nullptr;
    Engine::Transform* holder = usherStrategy ? usherStrategy->GetVoxelsContainer(position) : nullptr;
    Engine::SceneObject* object = Engine::Instantiate(floorTemplate, holder ? &holder->gameObject() : nullptr);
    auto* floor = object ? object->GetComponent<FloorVoxelController>() : nullptr;
    if (!floor)
        return nullptr;
    Engine::Ref<BaseVoxelConstructor> self(this);
    floor->Setup(
        position,
        [self](IVoxelController* c, Side side) {
            if (auto* constructor = self.get())
                constructor->OnClickVoxel(c, side);
        },
        definition, nodeTemplate);
    FloorVoxelsControllers.emplace_back(floor);
    return floor;
}

void BaseVoxelConstructor::SetVoxelNeighbours(VoxelController& voxel, const glm::vec3& position)
{
    NeighborDefinitions neighbors;
    // Only definitions on the voxel's own platform are kept, so two voxels that touch across a
    // platform edge are not neighbours.
    for (const auto& [side, definition] : MatrixHelper::GetDirectNeighbours(VoxelsDefinitionMatrix, position)) {
        std::string platform = usherStrategy ? usherStrategy->GetPlatformId(definition->Position()) : std::string();
        if (platform == voxel.GetPlatformId())
            neighbors.emplace(side, definition);
    }
    voxel.NeighborsDefinition(std::move(neighbors));
    voxel.CreateShperes();
}

void BaseVoxelConstructor::SetupVoxel(VoxelController& voxel, const glm::vec3& position)
{
    if (voxel.IsOuterVoxel())
        SetupOuterVoxel(voxel, position);
    else
        SetupInnerVoxel(voxel, position);
}

void BaseVoxelConstructor::SetupOuterVoxel(VoxelController&, const glm::vec3&) {}

void BaseVoxelConstructor::SetupInnerVoxel(VoxelController&, const glm::vec3&) {}

void BaseVoxelConstructor::OnClickVoxel(IVoxelController* controller, Side side)
{
    OnCreateVoxel(controller, side);
}

void BaseVoxelConstructor::OnHoldClickVoxel(IVoxelController* controller)
{
    OnRemoveVoxel(controller);
}

void BaseVoxelConstructor::OnCreateVoxel(IVoxelController* controller, Side side)
{
    if (!controller || side == Side::None || isExploding)
        return;
    // Nothing is placed before a colour is chosen.
    if (selectedColor.empty())
        return;
    // The result may be a controller made just now or an older one; either goes on as long as it
    // is hidden.
    VoxelController* target = GetOrCreateVoxel(controller, side);
    // A slot already standing is not placed twice.
    if (!target || target->IsVisible())
        return;
    // The colour is set before the voxel is shown, so it appears in the chosen one from the start.
    target->SetSelectedColor(selectedColor);
    target->SetVisibility(true, AnimateOnPlace());
    VoxelCreated(target);
}

VoxelController* BaseVoxelConstructor::GetOrCreateVoxel(IVoxelController* controller, Side side)
{
    const auto& directions = GameData::Voxel::Direction();
    auto it = directions.find(side);
    if (it == directions.end())
        return nullptr;
    // One step of the tapped voxel's size along the side: from (2, 0, 3) with size 1 and direction
    // (0, 1, 0) the target is (2, 1, 3).
    glm::vec3 target = controller->GetPosition() + it->second * static_cast<float>(controller->GetSize());
    if (VoxelController* existing = ControllerAt(target))
        return existing;
    // A position without a definition is outside the model, so the tap places nothing there.
    const GameData::VoxelDefinition* definition = MatrixHelper::GetVoxelFromMatrix(VoxelsDefinitionMatrix, target);
    if (!definition)
        return nullptr;
    // Made hidden and removable; OnCreateVoxel colours it and then shows it.
    return CreateVoxel(definition, target, false, true, true);
}

void BaseVoxelConstructor::UpdateNeighbourNodes(IVoxelController* controller)
{
    if (!controller)
        return;
    glm::vec3 position = controller->GetPosition();
    // The walk goes over definitions, so a neighbour that has no controller yet is skipped.
    for (const auto& [side, definition] : controller->NeighborsDefinition()) {
        VoxelController* neighbor = ControllerAt(definition->Position());
        if (!neighbor)
            continue;
        // The flag is true while this voxel is hidden: hiding the one at (1, 0, 0) calls
        // UpdateNode with that position and true on its neighbour at (2, 0, 0), and showing it
        // passes false.
        if (neighbor->GetPlatformId() == controller->GetPlatformId())
            neighbor->UpdateNode(position, !controller->IsVisible());
        else
            Engine::Debug::Log(Engine::Format("Voxels from differents platforms {0}/{1}", PositionText(position),
                                              PositionText(definition->Position())));
    }
}

} // namespace Game::Logic::Gameplay::Constructor
