#pragma once
// What the GamePlay state asks of the constructor gameplay: the voxel constructor added to the level
// container, the colour palette menu and the gameplay camera. The constructor module implements them and
// installs its factory with GameplayParts::Set.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class Behaviour;
} // namespace Engine
namespace Game::GameData {
class BlueprintDefinition;
class ChallengeDefinition;
} // namespace Game::GameData
namespace Game::Logic::Gameplay {
class GameplayData;
}
namespace Game::Logic::Gameplay::GameRules {
class RulesManager;
}
namespace Game::Logic::Gameplay::Constructor {
class BaseVoxelConstructor;
}
namespace Game::Logic::Gameplay::Menu {
class VoxelColorsMenu;
}
namespace Corvane::UI {
class UIScreen;
class UIBaseParameters;
} // namespace Corvane::UI

namespace Game::Logic {

class IGameStateParameter;

// GameVoxelConstructor, a component of the level container.
class IGameVoxelConstructor
{
public:
    using FinishGame = std::function<void(std::shared_ptr<IGameStateParameter>)>;

    virtual ~IGameVoxelConstructor() = default;
    // onFinishGame is called once, at the end of the game, with a GameStateMainParameters.
    virtual void Initialize(std::shared_ptr<GameData::BlueprintDefinition> bpDef,
                            std::shared_ptr<GameData::ChallengeDefinition> lvlDefinition, FinishGame onFinishGame,
                            Engine::SceneObject* levelContainer) = 0;
    // Creates the initial voxels over several frames, then sets ReadyToStartPlaying.
    virtual void InitializeVoxelModel() = 0;
    virtual std::vector<std::string> GetPaletteOrder(const GameData::BlueprintDefinition& bpDef) = 0;
    virtual bool ReadyToStartPlaying() const = 0;
    virtual void ReadyToStartPlaying(bool value) = 0;
    virtual bool IsPlaying() const = 0;
    virtual void UpdateGame() = 0;
    // Keeps the screen and, unless paused, enters Starting and resumes play.
    virtual void StartGame(Corvane::UI::UIScreen* gameplayScreen) = 0;
    // Starts WaitAndShowHud(delay) on the constructor's own object.
    virtual void StartWaitAndShowHud(float delay) = 0;
    virtual std::shared_ptr<Gameplay::GameRules::RulesManager> RulesManager() const = 0;
    virtual std::shared_ptr<GameData::ChallengeDefinition> lvlDefinition() const = 0;
    virtual void SetGameplayScreen(Corvane::UI::UIScreen* screen) = 0;
    virtual void OnBackToMain() = 0;
    virtual void OnBombPressed() = 0;
    virtual void StopGame() = 0;
    virtual void ResumeGame() = 0;
    // The attempt record, and the class the gameplay facade knows.
    virtual Gameplay::GameplayData* GameStateData() = 0;
    virtual Gameplay::Constructor::BaseVoxelConstructor* AsBaseVoxelConstructor() = 0;
};

// VoxelColorsMenu, on the object of the template "Templates/Screens/Gameplay/TilesSelectionUI".
class IVoxelColorsMenu
{
public:
    virtual ~IVoxelColorsMenu() = default;
    virtual void IsCameraEnabled(bool enabled) = 0;
    virtual void SetupColorPalette(const std::vector<std::string>& palette, const std::map<std::string, int>& stock,
                                   const std::vector<std::string>& paletteOrder) = 0;
    virtual void FixResolution(const std::string& aspect) = 0;
    virtual void StartGame() = 0;
    virtual Gameplay::Menu::VoxelColorsMenu* AsVoxelColorsMenu() = 0;
};

// How the constructor module makes its parts; without a factory the GamePlay state returns to Main.
struct GameplayFactory
{
    // Adds the voxel constructor component to the level container.
    std::function<IGameVoxelConstructor*(Engine::SceneObject& levelContainer)> AddConstructor;
    // The screen parameters of "GameplayScreen" for the constructor's rules manager and callbacks.
    std::function<std::shared_ptr<Corvane::UI::UIBaseParameters>(IGameVoxelConstructor& constructor)> ScreenParameters;
};

class GameplayParts
{
public:
    static const GameplayFactory& Get();
    static void Set(GameplayFactory factory);
};

// The camera's aspect ratio as the palette reads it ("0.5625" for 9:16).
std::string CameraAspectText(float aspect);

} // namespace Game::Logic
