#pragma once
// The game's scenes: the first scene "Start" with LoadMainScene, "Main" with the managers made from the
// manager templates, and the "Map" and "Gameplay" scenes the states add beside it.
namespace Game::Logic {

class MainScene
{
public:
    static constexpr const char* FIRST_SCENE = "Start";
    static constexpr const char* MAIN_SCENE = "Main";
    static constexpr const char* MANAGERS_FOLDER = "Templates/Managers/";

    // Registers the manager templates and the scenes; a scene or screen that is already registered
    // (from the game's data) is left as it is. Safe to call again.
    static void Register();
};

} // namespace Game::Logic
