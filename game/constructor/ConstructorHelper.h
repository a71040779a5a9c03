#pragma once
// The constructor's cheat group: its cursor and its debug buttons. The cheat tools themselves live
// above the game; they install the actions through the hooks below.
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
    GameVoxelConstructor& Constructor() const { return constructor_; }

    static Hooks& InstalledHooks();

    int lastX = 1;
    int lastY = 1;
    int lastZ = 1;

private:
    GameVoxelConstructor& constructor_;
    bool buttonsAdded_ = false;
};

} // namespace Game::Logic::Gameplay::Constructor
