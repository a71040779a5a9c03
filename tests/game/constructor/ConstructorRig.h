#pragma once
// A construction game set up the way the gameplay state does it: level, constructor, palette, the
// gameplay screen, the facade's host, test tasks that switch world input and record what ran, and
// taps through the world-object input.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "foundation/scene/ClickeableSceneObject.h"
#include "game/constructor/GameVoxelConstructor.h"
#include "game/contracts/GameStateMainParameters.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/Voxel.h"
#include "player/challenges/ChallengeDefinition.h"
#include "player/challenges/IGameRule.h"

namespace Game::UI {
class GameplayScreen;
}
namespace Game::Logic::Gameplay::Menu {
class VoxelColorsMenu;
class VoxelColorItem;
} // namespace Game::Logic::Gameplay::Menu

namespace ConstructorTests {

using Game::GameData::Voxel;
using Game::Logic::Gameplay::GameplayState;
using Game::Logic::Gameplay::Constructor::GameVoxelConstructor;
using Game::Logic::Gameplay::Constructor::VoxelController;

// The tasks the constructor started, by name, in order.
std::vector<std::string>& TaskJournal();
int CountTask(const std::string& name);

// A challenge of the test's making.
class TestChallenge : public Game::GameData::ChallengeDefinition
{
public:
    TestChallenge(std::vector<RulePtr> rules, GameMode mode = GameMode::STORY, bool startFromFloor = true)
    {
        _levelRules = std::move(rules);
        _modelType = mode;
        _startFromFloor = startFromFloor;
        _waitServerResponse = false;
        _blueprintId = "test";
        _displayName = "Test model";
    }
    void SetPreloaded(std::vector<glm::vec3> positions) { _preloadedVoxels = std::move(positions); }
    void OnChallengeCompleted(bool win, const GameplayData& data) override
    {
        completions.push_back(win);
        ChallengeDefinition::OnChallengeCompleted(win, data);
    }
    void ShowWinPopup(std::shared_ptr<Game::GameData::WinPopupParameters> parameters) override
    {
        ShowStageWinPopup(parameters);
    }
    std::vector<bool> completions;
};

struct VoxelSpec
{
    int x, y, z;
    int color;
};
// A blueprint document read the way the game reads it.
std::shared_ptr<Game::GameData::BlueprintDefinition> MakeBlueprint(const std::string& name, int w, int h, int d,
                                                                   const std::vector<std::string>& palette,
                                                                   const std::vector<VoxelSpec>& voxels,
                                                                   int fixedRows = 0);
// Every cell of a w x h x d box, colours by layer from the palette.
std::shared_ptr<Game::GameData::BlueprintDefinition>
MakeBox(const std::string& name, int w, int h, int d, const std::vector<std::string>& palette, int fixedRows = 0);

class ConstructorRig
{
public:
    // Templates, the UI manager, input and task managers, the test tasks and the facade's host.
    void SetUp();
    void TearDown();

    // The gameplay state's set-up; returns the constructor (ready or not).
    GameVoxelConstructor* Build(std::shared_ptr<Game::GameData::BlueprintDefinition> blueprint,
                                std::shared_ptr<Game::GameData::ChallengeDefinition> challenge);
    // The game start once the constructor is ready: screen, palette, then StartGame.
    void StartGame();

    GameVoxelConstructor* constructor() const { return constructor_.get(); }
    Game::UI::GameplayScreen* screen() const { return screen_.get(); }
    Game::Logic::Gameplay::Menu::VoxelColorsMenu* menu() const { return menu_.get(); }
    Game::Logic::Gameplay::Menu::VoxelColorItem* Item(const std::string& color) const;
    GameplayState State() const;

    // A press and release on a world object through the input manager.
    void Tap(Game::Utils::ClickeableSceneObject* target);
    // A press held past the hold time.
    void Hold(Game::Utils::ClickeableSceneObject* target);
    // The palette item of that colour tapped.
    void SelectColor(const std::string& color);
    // Places the slot at position by tapping the node toward it (from a shown neighbour or the floor).
    bool PlaceAt(const glm::vec3& position);
    VoxelController* At(const glm::vec3& position) const;

    std::vector<std::shared_ptr<Game::Logic::IGameStateParameter>> finished;

    // Frame stepping of the fixture that owns the rig.
    std::function<void(int frames, float dt)> step;
    void Step(int frames = 1, float dt = 1.0f / 60.0f) { step(frames, dt); }
    void StepSeconds(float seconds);

private:
    Engine::Ref<GameVoxelConstructor> constructor_;
    Engine::Ref<Game::UI::GameplayScreen> screen_;
    Engine::Ref<Game::Logic::Gameplay::Menu::VoxelColorsMenu> menu_;
    Engine::Ref<Engine::SceneObject> level_;
    std::uint64_t updateHook_ = 0;
};

} // namespace ConstructorTests
