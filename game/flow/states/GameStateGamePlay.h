#pragma once
// The GamePlay state: one construction challenge in the "Gameplay" scene beside "Main".
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "game/contracts/GameFlow.h"
#include "game/contracts/GameStateGamePlayParamters.h"
#include "game/contracts/GameplayContracts.h"
#include "game/flow/states/GameStateLogic.h"
#include "tasks/engine/runtime/TaskStatus.h"

namespace Engine {
class Behaviour;
class Component;
class SceneObject;
} // namespace Engine

namespace Game::Logic {

class GameStateGamePlay : public GameStateLogic, public IGameStateParametrizable, public IGamePlayState
{
public:
    static constexpr const char* GAMEPLAY_SCENE = "Gameplay";
    static constexpr const char* EMPTY_LEVEL = "Templates/Screens/Gameplay/EmptyLevel";
    static constexpr const char* TILES_SELECTION = "Templates/Screens/Gameplay/TilesSelectionUI";

    void OnEnterState() override;
    void OnExitState() override;
    void OnUpdateState() override;
    void SetGameStateParameters(GameStateParameterPtr parameters) override;

    // The gameplay camera registers itself with its aspect ratio as text; the palette is told it now or
    // when it is made.
    void Camera(Engine::Behaviour* camera, const std::string& aspect) override;
    Engine::Behaviour* Camera() const override;
    IGameVoxelConstructor* Constructor() const;
    IVoxelColorsMenu* Menu() const;
    Engine::SceneObject* LevelContainer() const;
    Corvane::UI::UIScreen* GamePlayScreen() const;

    // The constructor's end of game: back to Main behind the loader screen, once per visit.
    void OnFinishGame(GameStateParameterPtr parameters);

private:
    void ClearFields();
    void SetLevelData(const std::shared_ptr<GameData::ChallengeDefinition>& challengeDefinition,
                      const std::shared_ptr<GameData::BlueprintDefinition>& bpDef);
    void StartGame();
    void StartPreChallengeWait(Corvane::Tasks::TaskStatusPtr status);
    bool ConstructorAlive() const;

    std::shared_ptr<GameStateGamePlayParamters> gameStateParameters;
    Engine::Ref<Engine::SceneObject> _levelContainer;
    Engine::Ref<Engine::Component> _constructorComponent;
    IGameVoxelConstructor* _constructor = nullptr;
    Engine::Ref<Engine::Component> _menuComponent;
    IVoxelColorsMenu* _menu = nullptr;
    Engine::Ref<Engine::Behaviour> _camera;
    std::string _cameraAspect;
    Engine::Ref<Engine::Component> _gamePlayScreen;
    std::shared_ptr<GameData::ChallengeDefinition> _challengeDefinition;
    bool finished = false;
};

} // namespace Game::Logic
