#pragma once
// The constructor's cheat group: its cursor and its debug buttons. The cheat tools themselves live
// above the game; they install the actions through the hooks below.
#include <climits>
#include <functional>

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

    // Reveals the first hidden voxel below the limits, scanning y, then x, then z; false when none.
    bool AddNextVoxel(int maxX = INT_MAX, int maxY = INT_MAX, int maxZ = INT_MAX);
    // Reveals, pass after pass, every hidden voxel below the limits that stands on the floor or next to
    // a shown one, one every delay seconds of game time. With freeStandingToo, once none is left, a voxel that
    // touches nothing shown (a part standing free in the blueprint) comes next, so the whole model is built.
    void AddNextVoxelStrict(float delay, int maxX = INT_MAX, int maxY = INT_MAX, int maxZ = INT_MAX,
                            bool freeStandingToo = false);
    // One more plane along an axis each press (all planes below lastX, lastY or lastZ).
    void AddPlaneX();
    void AddPlaneY();
    void AddPlaneZ();
    // Builds the whole model, free-standing parts too.
    void CompleteModel();
    // With the lose popup open, grants the extra time as if its gems button had been pressed.
    void AddTime();
    GameVoxelConstructor& Constructor() const { return constructor_; }

    static Hooks& InstalledHooks();

    int lastX = 1;
    int lastY = 1;
    int lastZ = 1;
    // Time since the last key-1 reveal.
    float elapsedTime = 0;

private:
    GameVoxelConstructor& constructor_;
    bool buttonsAdded_ = false;
};

} // namespace Game::Logic::Gameplay::Constructor
