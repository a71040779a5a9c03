#pragma once
// The game's scenes are data files: "Start" (assets/Scenes/Start.json) holds LoadMainScene, "Main" the
// manager start-up component with the manager template list (assets/Templates/Managers/), and "Map" and
// "Gameplay" are added beside it by the states.
namespace Game::Logic {

class MainScene
{
public:
    static constexpr const char* FIRST_SCENE = "Start";
    static constexpr const char* MAIN_SCENE = "Main";
    static constexpr const char* MANAGERS_FOLDER = "Templates/Managers/";
};

} // namespace Game::Logic
