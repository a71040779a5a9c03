#include "game/constructor/ConstructorHelper.h"

#include <algorithm>
#include <climits>

#include "engine/core/Application.h"
#include "game/constructor/GameVoxelConstructor.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/voxels/VoxelController.h"
#include "player/blueprints/BlueprintDefinition.h"

namespace Game::Logic::Gameplay::Constructor {

ConstructorHelper::Hooks& ConstructorHelper::InstalledHooks()
{
    static Hooks hooks;
    return hooks;
}

void ConstructorHelper::AddCheatButtons()
{
    if (buttonsAdded_)
        return;
    buttonsAdded_ = true;
    if (auto& add = InstalledHooks().addCheatButtons)
        add(*this);
}

void ConstructorHelper::RemoveCheatButtons()
{
    if (!buttonsAdded_)
        return;
    buttonsAdded_ = false;
    if (auto& remove = InstalledHooks().removeCheatButtons)
        remove(*this);
}

void ConstructorHelper::CustomUpdate()
{
    if (!Engine::Application::isDebugBuild())
        return;
    if (auto& update = InstalledHooks().customUpdate)
        update(*this);
}

void ConstructorHelper::CompleteModel()
{
    constructor_.StartRoutine(AddNextVoxelStrict(0.05f, INT_MAX, INT_MAX, INT_MAX));
}

void ConstructorHelper::AddTime()
{
    if (auto* popup = constructor_.LosePopup.get(); popup && popup->State() == Corvane::UI::UIState::Open)
        popup->ForceAddTimeWithGems();
}

Engine::Routine ConstructorHelper::AddNextVoxelStrict(float delay, int maxX, int maxY, int maxZ)
{
    GameVoxelConstructor& c = constructor_;
    if (const auto& blueprint = c.BluePrintDefinition()) {
        maxX = std::min(maxX, blueprint->Width());
        maxY = std::min(maxY, blueprint->Height());
        maxZ = std::min(maxZ, blueprint->Depth());
    }
    bool revealed = true;
    while (revealed) {
        revealed = false;
        for (int y = 0; y < maxY; ++y)
            for (int x = 0; x < maxX; ++x)
                for (int z = 0; z < maxZ; ++z) {
                    VoxelController* voxel = MatrixHelper::GetVoxelFromMatrix(c.ControllersMatrix(), x, y, z).get();
                    if (!voxel || voxel->IsVisible() || (y != 0 && !voxel->HasVisibleNeighbor()))
                        continue;
                    c.CreateVoxel(glm::vec3(x, y, z));
                    revealed = true;
                    co_yield Engine::WaitForSeconds{delay};
                }
    }
}

} // namespace Game::Logic::Gameplay::Constructor
