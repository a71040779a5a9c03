/*
 * Finds where a tap would place a given voxel in the challenge being built, and which colour would
 * be wrong there. Constructor() and Palette() reach the live objects through the gameplay state;
 * either can be null, so check both before passing them by reference. FindWrongPlacement then asks
 * NodeToward about the blueprint's hidden voxels. No state is kept here between calls.
 */
#include "app/BuildingLookups.h"

#include "game/constructor/GameVoxelConstructor.h"
#include "game/constructor/menu/Scrolleable3DList.h"
#include "game/constructor/menu/VoxelColorItem.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/voxels/FloorVoxelController.h"
#include "game/constructor/voxels/VoxelController.h"
#include "game/constructor/voxels/VoxelNodeController.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/GameStateGamePlay.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/Voxel.h"

namespace Game::Program::Building {

using Logic::Gameplay::Constructor::GameVoxelConstructor;
using Logic::Gameplay::Constructor::VoxelController;

GameVoxelConstructor* Constructor()
{
    auto* gameplay = Logic::GameLogic::IsReady() ? Logic::GameLogic::GetGameStateGamePlay() : nullptr;
    // The cast also gives null when the state's constructor is of another type.
    return gameplay ? dynamic_cast<GameVoxelConstructor*>(gameplay->Constructor()) : nullptr;
}

Logic::Gameplay::Menu::VoxelColorsMenu* Palette()
{
    auto* gameplay = Logic::GameLogic::IsReady() ? Logic::GameLogic::GetGameStateGamePlay() : nullptr;
    return gameplay ? dynamic_cast<Logic::Gameplay::Menu::VoxelColorsMenu*>(gameplay->Menu()) : nullptr;
}

Utils::ClickeableSceneObject* NodeToward(GameVoxelConstructor& c, const glm::vec3& position)
{
    for (const auto& [side, step] : GameData::Voxel::Direction()) {
        // Stepping back finds the voxel whose face looks at the position: for (2,1,0) and step
        // (0,1,0) that is (2,0,0).
        VoxelController* neighbour = c.ControllerAt(position - step);
        if (!neighbour || !neighbour->IsVisible())
            continue;
        for (const auto& ref : neighbour->Nodes())
            if (auto* node = ref.get(); node && node->Visible() && node->gameObject().activeInHierarchy() &&
                                        node->NeighborDefinition && node->NeighborDefinition->Position() == position)
                return node;
    }
    // Reached only when no neighbour offers a node; a voxel at (3,0,2) needs the floor voxel at
    // (3,-1,2).
    for (const auto& ref : c.FloorVoxels())
        if (auto* floor = ref.get(); floor && floor->VoxelPosition == position - glm::vec3(0, 1, 0))
            if (auto* node = floor->Node(); node && node->Visible())
                return node;
    return nullptr;
}

WrongPlacement FindWrongPlacement(GameVoxelConstructor& c, Logic::Gameplay::Menu::VoxelColorsMenu& palette)
{
    const auto& voxels = c.BluePrintDefinition()->VoxelsDef();
    for (const auto& v : voxels) {
        auto* slot = c.ControllerAt(v.Position());
        Utils::ClickeableSceneObject* node = nullptr;
        // The node is looked up last, so only for voxels that exist and are still hidden.
        if (!slot || slot->IsVisible() || !(node = NodeToward(c, v.Position())))
            continue;
        // Candidate colours come from the blueprint itself; if none is in stock, the search moves
        // to the next voxel.
        for (const auto& other : voxels)
            if (other.Color() != v.Color())
                if (auto* item = palette.List->ItemOfColor(other.Color()); item && item->CurrentStock() > 0)
                    return {slot, node, other.Color()};
    }
    return {};
}

} // namespace Game::Program::Building
