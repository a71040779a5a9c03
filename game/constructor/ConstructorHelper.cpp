/*
 * Reveals hidden voxels of a constructor for its cheat tools and passes the button and update
 * events on to the installed hooks. Reveals go through the constructor's CreateVoxel, within a box
 * cut to the blueprint's size. AddNextVoxel shows one voxel at once, while the plane and
 * whole-model calls start a routine that scans the box pass after pass until nothing more turns
 * up.
 */
#include "game/constructor/ConstructorHelper.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/routines/Routine.h"
#include "game/constructor/GameVoxelConstructor.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/voxels/VoxelController.h"
#include "player/blueprints/BlueprintDefinition.h"

namespace Game::Logic::Gameplay::Constructor {

ConstructorHelper::Hooks& ConstructorHelper::InstalledHooks()
{
    // One set shared by all helpers, made on first use. An action that was not installed is an
    // empty function, which is why callers test it before the call.
    static Hooks hooks;
    return hooks;
}

void ConstructorHelper::AddCheatButtons()
{
    if (buttonsAdded_)
        return;
    // Set before the hook runs, and even when none is installed, so a repeated or nested call
    // returns at once.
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

namespace {

struct Limits
{
    int x = 0, y = 0, z = 0;
};

Limits CutLimits(const GameVoxelConstructor& constructor, int maxX, int maxY, int maxZ)
{
    const auto& bp = constructor.BluePrintDefinition();
    if (!bp)
        return {};
    // The limits are exclusive: INT_MAX, 2, INT_MAX on a blueprint of 10 x 5 x 10 gives 10, 2, 10.
    // Without a blueprint they are all 0 and the scans visit nothing.
    return {std::min(maxX, bp->Width()), std::min(maxY, bp->Height()), std::min(maxZ, bp->Depth())};
}

bool Hidden(const VoxelController* c)
{
    // False for null, so a position without a controller is passed over, not revealed.
    return c && (!c->IsActiveAndEnabled() || c->IsDeleted());
}

// Reveals the first hidden voxel below the limits, scanning y, then x, then z; false when none.
bool RevealFirstHidden(GameVoxelConstructor& constructor, const Limits& l)
{
    for (int y = 0; y < l.y; ++y)
        for (int x = 0; x < l.x; ++x)
            for (int z = 0; z < l.z; ++z) {
                const glm::vec3 p{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
                if (Hidden(constructor.ControllerAt(p))) {
                    constructor.CreateVoxel(p);
                    return true;
                }
            }
    return false;
}

} // namespace

bool ConstructorHelper::AddNextVoxel(int maxX, int maxY, int maxZ)
{
    return RevealFirstHidden(constructor_, CutLimits(constructor_, maxX, maxY, maxZ));
}

void ConstructorHelper::AddNextVoxelStrict(float delay, int maxX, int maxY, int maxZ, bool freeStandingToo)
{
    const Limits l = CutLimits(constructor_, maxX, maxY, maxZ);
    // The lambda captures nothing and takes its state as parameters: a coroutine keeps its
    // parameters in its own frame, while captures would die with the temporary lambda at the end
    // of this statement.
    constructor_.StartRoutine(
        [](Engine::Ref<GameVoxelConstructor> self, Limits l, float delay, bool freeStandingToo) -> Engine::Routine {
            bool revealed = true;
            // Another pass follows each one that revealed something, since a voxel shown late in a
            // pass can give support to one the scan had already skipped.
            while (revealed) {
                revealed = false;
                for (int y = 0; y < l.y; ++y)
                    for (int x = 0; x < l.x; ++x)
                        for (int z = 0; z < l.z; ++z) {
                            // Fetched again for each cell, because the constructor may go away
                            // while the routine waits at a yield.
                            auto* constructor = self.get();
                            if (!constructor)
                                co_return;
                            const glm::vec3 p{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
                            const VoxelController* c = constructor->ControllerAt(p);
                            // The bottom layer needs no support; above it a visible neighbour is
                            // required. Hidden is false for null, so testing it first keeps
                            // HasVisibleNeighbor off a null pointer.
                            if (!Hidden(c) || (y != 0 && !c->HasVisibleNeighbor()))
                                continue;
                            constructor->CreateVoxel(p);
                            revealed = true;
                            Engine::WaitForSeconds wait{delay};
                            co_yield wait;
                        }
                // The loop condition decides here: another pass after a reveal, or the end when
                // free-standing parts are not wanted.
                if (revealed || !freeStandingToo)
                    continue;
                // What is left touches nothing placed (a part that stands free in the blueprint): the first of it,
                // then the order above again.
                auto* constructor = self.get();
                if (!constructor)
                    co_return;
                revealed = RevealFirstHidden(*constructor, l);
                if (revealed) {
                    Engine::WaitForSeconds wait{delay};
                    co_yield wait;
                }
            }
        }(Engine::Ref<GameVoxelConstructor>(&constructor_), l, delay, freeStandingToo));
}

void ConstructorHelper::AddPlaneX()
{
    // The old value is the limit: the first press covers x = 0, the second x = 0 and 1.
    AddNextVoxelStrict(0.05f, lastX++);
}

void ConstructorHelper::AddPlaneY()
{
    AddNextVoxelStrict(0.05f, INT_MAX, lastY++);
}

void ConstructorHelper::AddPlaneZ()
{
    AddNextVoxelStrict(0.05f, INT_MAX, INT_MAX, lastZ++);
}

void ConstructorHelper::CompleteModel()
{
    AddNextVoxelStrict(0.05f, INT_MAX, INT_MAX, INT_MAX, true);
}

void ConstructorHelper::AddTime()
{
    if (auto* popup = constructor_.LosePopup.get(); popup && popup->gameObject().activeInHierarchy())
        popup->ForceAddTimeWithGems();
}

} // namespace Game::Logic::Gameplay::Constructor
