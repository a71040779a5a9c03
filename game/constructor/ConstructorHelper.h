#pragma once
// The constructor's cheat group: its cursor and its debug buttons. The cheat tools themselves live
// above the game; they install the actions through the hooks below.
#include <functional>

#include "engine/routines/Routine.h"

namespace Game::Logic::Gameplay::Constructor {

class GameVoxelConstructor;

class ConstructorHelper
{
public:
    struct Hooks
    {
        std::function<void(ConstructorHelper&)> addCheatButtons;
        std::function<void(ConstructorHelper&)> removeCheatButtons;
        std::function<void(ConstructorHelper&)> customUpdate;
    };

    explicit ConstructorHelper(GameVoxelConstructor& constructor) : constructor_(constructor) {}

    void AddCheatButtons();
    void RemoveCheatButtons();
    // Debug keys; acts in debug builds only.
    void CustomUpdate();
    bool HasCheatButtons() const { return buttonsAdded_; }
    GameVoxelConstructor& Constructor() const { return constructor_; }

    static Hooks& InstalledHooks();

    // Reveals the whole model, one voxel every 0.05 s of game time; the rules declare the win.
    void CompleteModel();
    // With an open lose popup: extra time paid with gems, as its gems button gives; otherwise nothing.
    void AddTime();
    // Passes over the matrix below the limits (cut to the blueprint), revealing each hidden voxel that stands on
    // the floor or beside a shown one, delay seconds apart; another pass while a pass revealed something.
    Engine::Routine AddNextVoxelStrict(float delay, int maxX, int maxY, int maxZ);

    int lastX = 1;
    int lastY = 1;
    int lastZ = 1;

private:
    GameVoxelConstructor& constructor_;
    bool buttonsAdded_ = false;
};

} // namespace Game::Logic::Gameplay::Constructor
