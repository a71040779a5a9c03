#pragma once
// The Main state: the island map, the post-challenge actions and the five ways to start a challenge.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/contracts/GameFlow.h"
#include "game/contracts/GameStateMainParameters.h"
#include "game/flow/states/GameStateLogic.h"
#include "tasks/engine/runtime/TaskStatus.h"

namespace Engine {
class Behaviour;
}
namespace Game::GameData {
class ChallengeDefinition;
class BlueprintDefinition;
} // namespace Game::GameData
namespace Game::PlayerData {
class Stage;
}
namespace Game::Map {
class IMapScroll;
}
namespace Game::Utils {
template <typename T> class AsyncResult;
}

namespace Game::Logic {

class IMainStateHelper;

class GameStateMain : public GameStateLogic, public IGameStateParametrizable, public IMainState
{
public:
    static constexpr const char* MAP_SCENE = "Map";

    GameStateMain();
    ~GameStateMain() override;

    void OnEnterState() override;
    void OnExitState() override;
    void OnUpdateState() override;
    void SetGameStateParameters(GameStateParameterPtr parameters) override;

    void PlayRandomLevel() override;
    void PlayCustomLevel(const std::string& modelId) override;
    void PlayStoryLevel(std::shared_ptr<PlayerData::Stage> stage) override;
    void ReplayStoryLevel(const std::string& blueprintId) override;
    void PlayTutorialLevel(const std::string& tutorialId, const std::string& bluePrintId, const std::string& version);
    void MapCreated();
    // Forgets the model and the spot waiting to be placed, main screen back to IDLE, spots back to normal.
    void OnEditionCanceled() override;
    // Shows the wait blocker, loads the blueprint and opens the named preview popup over the map with the
    // model and the ids to browse; a failed load ends in the fetch-failure message.
    void PreviewModel(const std::string& blueprintId, const std::string& popupName,
                      std::optional<std::vector<std::string>> blueprintIdList = std::nullopt) override;

    bool PostChallengeActionsStarted() const { return postChallengeActionsStarted; }
    bool PostChallengeActionsFinished() const { return postChallengeActionsFinished; }
    // The map scroll of the "Map" scene, set when it wakes; none once it is gone.
    Map::IMapScroll* MapScroll() const override;
    void MapScroll(Engine::Behaviour* mapScroll) override;
    const std::shared_ptr<GameStateMainParameters>& Parameters() const { return gameStateParameters; }
    bool ChallengeStarting() const { return challengeStarting; }

private:
    using BlueprintResult = std::shared_ptr<Utils::AsyncResult<std::shared_ptr<GameData::BlueprintDefinition>>>;
    enum class Switch
    {
        Plain,
        WithLoader,
    };

    void ShowPostChallengeActions(const std::shared_ptr<GameData::ChallengeResult>& result);
    void WaitForPostChallenge(Corvane::Tasks::TaskStatusPtr status);
    // False (logged) when a challenge is already starting in this visit.
    bool BeginChallengeStart(const char* way);
    void StartChallengeLoad(std::shared_ptr<GameData::ChallengeDefinition> challenge, Switch how, bool saveCamera);
    void OnGetBlueprintFailed();
    // The player sees the fetch failure: input back, "ERROR" / "NO_INTERNET", then "MainScreen".
    static void ShowBlueprintFailure();
    // After a blueprint fetch: true when it succeeded in this visit; a failure is logged and reported.
    bool BlueprintArrived(int visit, const BlueprintResult& result, const std::string& id);

    std::shared_ptr<GameStateMainParameters> gameStateParameters;
    int parametersVisit = -1;
    std::unique_ptr<IMainStateHelper> cheatHelper;
    bool postChallengeActionsStarted = false;
    bool postChallengeActionsFinished = false;
    bool challengeStarting = false;
    bool mapLoaded = false;
    bool mapUnloadPending = false;
    Engine::Ref<Engine::Behaviour> mapScroll;
};

} // namespace Game::Logic
