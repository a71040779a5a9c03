/*
 * Runs one visit to the island map. The first update loads the map scene, then shows the main
 * screen and plays whatever the last challenge left to show, with two flags telling others how far
 * that has got. Starting a challenge takes the challengeStarting latch, obtains a blueprint and
 * asks GameLogic to switch to GamePlay; a failed blueprint releases the latch and shows an error.
 * Waits run as routines or server callbacks that keep the visit number they began in and compare
 * it on waking, so late answers do not act on another state or a later visit.
 */
#include "game/flow/states/GameStateMain.h"

#include "engine/assets/Resources.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/log/Debug.h"
#include "engine/render/Sprite.h"
#include "foundation/core/AsyncResult.h"
#include "foundation/core/RoutineRunner.h"
#include "game/contracts/FlowServices.h"
#include "game/contracts/FlowTasks.h"
#include "game/contracts/GameStateGamePlayParamters.h"
#include "game/contracts/IMapScroll.h"
#include "game/contracts/ScreenContracts.h"
#include "game/flow/states/GameLogic.h"
#include "game/map/ModelPlacing.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/popups/MessagePopup.h"
#include "game/screens/preview/ModelPreviewPopupParameters.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/blueprints/BlueprintsManager.h"
#include "player/challenges/ChallengeResult.h"
#include "player/challenges/ReplayStageChallengeDefinition.h"
#include "player/challenges/StageChallengeDefinition.h"
#include "player/challenges/TutorialChallengeDefinition.h"
#include "player/effects/AddCapsule.h"
#include "player/facades/PlayerFacade.h"
#include "player/metrics/MetricsDataGenerator.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/Island.h"
#include "player/model/JsonReader.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerStats.h"
#include "player/model/PlayerWallet.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIScreen.h"
#include "server/commands/ClientServices.h"
#include "server/commands/CommandsManager.h"
#include "server/commands/Validation.h"

namespace Game::Logic {

namespace {

using GameData::ChallengeDefinition;
using GameMode = ChallengeDefinition::GameMode;
using Corvane::UI::UIScreenShowMode;

// Resource path of the tutorial blueprint packaged with the game; PlayTutorialLevel reads it
// directly instead of asking BlueprintsManager.
constexpr const char* TUTORIAL_BLUEPRINT = "zuvevidBlueprint/zuvevid";

// May be null, so callers test the pointer before using it.
Corvane::UI::UIManager* UI()
{
    return Corvane::UI::UIManager::Instance();
}

void ShowMainScreen()
{
    if (auto* ui = UI())
        ui->ShowScreen("MainScreen", UIScreenShowMode::ClosePrevious);
}

// Wraps a single value in a list, the form in which the "replace..." entries of the
// MapPostChallenge record are passed. The GetIf result is used without a null test because the
// value was made as a list one line earlier.
Engine::Reflect::Value OneValueList(Engine::Reflect::Value value)
{
    Engine::Reflect::Value list = Engine::Reflect::Value::NewList(nullptr);
    list.GetIf<Engine::Reflect::Value::List>()->get()->Add(std::move(value));
    return list;
}

} // namespace

GameStateMain::GameStateMain() = default;
// Defined here because the header only forward-declares IMainStateHelper, and the unique_ptr to it
// needs the complete type to delete it.
GameStateMain::~GameStateMain() = default;

// Casts across from the behaviour to the interface it implements. The result is null when no
// behaviour is held or when it is not an IMapScroll, so callers test it on each use.
Map::IMapScroll* GameStateMain::MapScroll() const
{
    return dynamic_cast<Map::IMapScroll*>(mapScroll.get());
}

void GameStateMain::MapScroll(Engine::Behaviour* value)
{
    mapScroll = Engine::Ref<Engine::Behaviour>(value);
}

// Clears the latch and the progress flags left by an earlier visit, and creates a helper that
// lives until OnExitState.
void GameStateMain::OnEnterState()
{
    postChallengeActionsStarted = false;
    postChallengeActionsFinished = false;
    challengeStarting = false;
    cheatHelper = FlowServices::Get().CreateMainStateHelper();
}

// Stamps the record with the current visit number so that MapCreated can tell a fresh record from
// one kept from before: a record stamped 3 is ignored in visit 4. A record of another type becomes
// null through the cast and counts as no record.
void GameStateMain::SetGameStateParameters(GameStateParameterPtr parameters)
{
    gameStateParameters = std::dynamic_pointer_cast<GameStateMainParameters>(parameters);
    parametersVisit = Visit();
}

void GameStateMain::OnUpdateState()
{
    // The rest runs on the update where the counter reads 1; on other updates the method does
    // nothing, so the scene load is not started again every frame.
    if (stateUpdatesCount != 1)
        return;
    Engine::Debug::Log("MAIN State");
    postChallengeActionsStarted = false;
    postChallengeActionsFinished = false;
    mapLoaded = false;
    mapUnloadPending = false;
    auto load = Engine::SceneManager::LoadSceneAsync(MAP_SCENE, Engine::LoadSceneMode::Additive);
    const int visit = Visit();
    // The lambda captures nothing and gets its data as parameters, because parameters are kept in
    // the coroutine frame while captures would die with the temporary lambda at the first
    // suspension. The state itself is passed as a raw pointer and must outlive the routine.
    Utils::RoutineRunner::Execute(
        [](GameStateMain* self, int visit, std::shared_ptr<Engine::AsyncOperation> load) -> Engine::Routine {
            // Polls once per resume. A null operation skips the loop: the main screen and
            // MapCreated still follow, but mapLoaded stays false.
            while (load && !load->isDone())
                co_yield nullptr;
            if (!self->IsVisit(visit)) {
                // Main was left before its map was built: the scene goes again at once.
                if (load && self->mapUnloadPending)
                    Engine::SceneManager::UnloadSceneAsync(MAP_SCENE);
                co_return;
            }
            // From here on OnExitState unloads the scene itself; before this point it can only
            // leave a request in mapUnloadPending for this routine.
            self->mapLoaded = load != nullptr;
            // The main screen is asked for before MapCreated, because the post-challenge actions
            // look up the active "MainScreen" to animate the XP.
            ShowMainScreen();
            self->MapCreated();
        }(this, visit, load));
}

// Chooses between replaying the outcome of a challenge and a plain map. Either way the scroll is
// initialised first, and a missing scroll does not stop the flags from being set.
void GameStateMain::MapCreated()
{
    std::shared_ptr<GameData::ChallengeResult> result;
    // Only a record that came with this visit: after a restart the last challenge is not shown again.
    if (gameStateParameters && parametersVisit == Visit())
        result = gameStateParameters->ChallengeResult;
    Map::IMapScroll* scroll = MapScroll();
    if (result) {
        if (scroll)
            scroll->InitMapScroll(result);
        postChallengeActionsStarted = false;
        postChallengeActionsFinished = false;
        ShowPostChallengeActions(result);
    } else {
        if (scroll)
            scroll->InitMapScroll(GameData::EmptyChallengeResult::Create(nullptr));
        // With nothing to show, both flags turn true at once, so code that waits for the actions
        // to finish is not held up.
        postChallengeActionsStarted = true;
        postChallengeActionsFinished = true;
    }
}

void GameStateMain::OnExitState()
{
    // The model in hand and the chosen spot do not outlive the map.
    Map::ModelPlacing::Instance().Clear();
    if (cheatHelper) {
        // Destroy lets the helper take itself down while the object still exists; reset then frees
        // it.
        cheatHelper->Destroy();
        cheatHelper.reset();
    }
    challengeStarting = false;
    // A scene still loading cannot be unloaded yet, so the flag leaves that to the load routine,
    // which finds its visit over once the load is done.
    if (mapLoaded)
        Engine::SceneManager::UnloadSceneAsync(MAP_SCENE);
    else
        mapUnloadPending = true;
    mapLoaded = false;
}

// Picks the task graph that fits the challenge and hands its status to WaitForPostChallenge. The
// early returns (no definition, no effects, a stage not won) set both flags themselves, since no
// routine will run to set the finished one.
void GameStateMain::ShowPostChallengeActions(const std::shared_ptr<GameData::ChallengeResult>& result)
{
    const auto& definition = result->ChallengeDefinition();
    if (!definition) {
        postChallengeActionsStarted = true;
        postChallengeActionsFinished = true;
        return;
    }
    Corvane::Tasks::TaskStatusPtr status;
    // Random and tutorial challenges play the reward animation; every other type takes the map
    // sequence below.
    if (definition->ModelType() == GameMode::RANDOM || definition->ModelType() == GameMode::TUTORIAL) {
        if (!result->Effects) {
            postChallengeActionsStarted = true;
            postChallengeActionsFinished = true;
            return;
        }
        std::shared_ptr<Engine::Sprite> chestIcon;
        bool chestWon = false;
        // The loop does not stop at the first capsule, so with two AddCapsule effects the icon
        // comes from the second. Without a capsule the animation still runs, with an empty icon
        // value and chestWon false.
        for (const auto& effect : *result->Effects)
            if (auto capsule = std::dynamic_pointer_cast<Api::Effects::AddCapsule>(effect);
                capsule && capsule->Capsule()) {
                chestIcon = capsule->Capsule()->GetChestIconCurrentState();
                chestWon = true;
            }
        Corvane::Tasks::TaskRecord record;
        record.Set("chestIcon", chestIcon ? Engine::Reflect::Value::From(chestIcon) : Engine::Reflect::Value());
        record.Set("chestWon", chestWon);
        record.Set("blueprint", definition->BlueprintId().value_or(""));
        record.Set("version", definition->BlueprintVersion());
        status = FlowTasks::Execute("RandomRewardAnimation", record);
    } else {
        if (!result->Won()) {
            postChallengeActionsStarted = true;
            postChallengeActionsFinished = true;
            return;
        }
        auto& facade = Facades::PlayerFacade::Instance();
        if (auto* ui = UI())
            if (auto* screen = dynamic_cast<IMainScreen*>(ui->GetActiveScreen("MainScreen")))
                screen->AnimXP(result->PrevXp(), facade.GetPlayer().UserXP());
        auto stageDefinition = std::dynamic_pointer_cast<GameData::StageChallengeDefinition>(definition);
        std::shared_ptr<PlayerData::Stage> stage = stageDefinition ? stageDefinition->StageData() : nullptr;
        auto island = stage ? stage->Island() : nullptr;
        // A definition that carries no stage gives number 0; the island test further down then
        // keeps showNextIsland false, whichever island is found as number 1.
        const int n = island ? island->Number : 0;
        auto next = facade.GetMapIsland(n + 1);
        bool showNextIsland = false;
        int lastStageNumber = 1;
        // The next island is presented when it exists, is unlocked and the stage just won was the
        // last of its own. On island 3 with 10 stages, stage 10 passes (10 >= 10) and island 4 is
        // shown; stage 9 does not, and lastStageNumber stays 1.
        if (next && island && !next->IsLocked() && stage->Number >= static_cast<int>(island->Stages.size())) {
            Api::Commands::ClientServices::SendEvent(Metrics::MetricEvents::EVENT_GP_ISLAND_COMPLETED,
                                                     Metrics::MetricsDataGenerator::DataForIslandCompleted(
                                                         n, facade.GetWallet() ? facade.GetWallet()->Coins() : 0));
            lastStageNumber = static_cast<int>(next->Stages.size());
            showNextIsland = true;
        }
        const std::string blueprintId = definition->BlueprintId().value_or("");
        Corvane::Tasks::TaskRecord record;
        // The dialog is found by blueprint id: "abc" gives "abc_ended". A missing id counts as an
        // empty string.
        record.Set("dialogId", blueprintId + "_ended");
        record.Set("showNextIsland", showNextIsland);
        record.Set("island", n + 1);
        record.Set("lastStageNumber", lastStageNumber);
        record.Set("replacePostChallenge", OneValueList(blueprintId));
        record.Set("replaceIslandIntro", OneValueList(n + 1));
        record.Set("replaceAudioIslandName", OneValueList(n + 1));
        status = FlowTasks::Execute("MapPostChallenge", record);
    }
    WaitForPostChallenge(status);
}

// Polls the running tasks and sets the finished flag when they end. It gives up without touching
// any flag once the visit is over.
void GameStateMain::WaitForPostChallenge(Corvane::Tasks::TaskStatusPtr status)
{
    const int visit = Visit();
    Utils::RoutineRunner::Execute(
        [](GameStateMain* self, int visit, Corvane::Tasks::TaskStatusPtr status) -> Engine::Routine {
            while (!FlowTasks::Ended(status)) {
                if (!self->IsVisit(visit))
                    co_return;
                co_yield nullptr;
            }
            // Checked again because the tasks may have ended in the same step in which Main was
            // left; without it the flag could be set for a later visit.
            if (!self->IsVisit(visit))
                co_return;
            self->postChallengeActionsFinished = true;
            auto& parameters = self->gameStateParameters;
            // The newly activated stages are animated only after the whole sequence, and only for
            // a won stage challenge; a random or tutorial reward ends here.
            if (parameters && parameters->ChallengeResult && parameters->ChallengeResult->Won() &&
                parameters->ChallengeResult->IsStageChallenge())
                if (auto* scroll = self->MapScroll())
                    scroll->AnimateActivatedStages();
        }(this, visit, status));
    // Started becomes true once the tasks are launched; while finished is still false, the
    // sequence is playing.
    postChallengeActionsStarted = true;
}

// Takes the latch that keeps two quick taps from starting two challenges. After true the caller
// owns the start: it must end in a state switch or release the latch, as OnGetBlueprintFailed
// does. The way is used for the log line alone.
bool GameStateMain::BeginChallengeStart(const char* way)
{
    if (challengeStarting) {
        Engine::Debug::LogFormat("A challenge is already starting: {0} ignored", way);
        return false;
    }
    challengeStarting = true;
    return true;
}

// Plays the random challenge already assigned to the player. Availability is tested before the
// latch is taken, so returning for lack of a challenge leaves other starts open.
void GameStateMain::PlayRandomLevel()
{
    auto& facade = Facades::PlayerFacade::Instance();
    if (!facade.RandomChallengeAvailable()) {
        Engine::Debug::Log("There isn't a challenge already assigned. Waiting");
        return;
    }
    if (!BeginChallengeStart("random"))
        return;
    if (FlowServices::Get().AutoComplete()) {
        FlowServices::Get().CompleteRandomChallenge();
        facade.RemoveNextRandomChallenge();
        // The auto-complete path never leaves Main, so no state change would clear the latch; it
        // is released here.
        challengeStarting = false;
        return;
    }
    // Fetched before RemoveNextRandomChallenge drops it from the player; the shared pointer passed
    // to the load routine keeps the definition alive.
    auto challenge = facade.GetRandomChallenge();
    if (auto stats = facade.GetPlayer().Stats()) {
        if (stats->PlayedRandomCount() == 1) {
            auto map = facade.GetPlayer().Map();
            Api::Commands::ClientServices::SendEvent(Metrics::MetricEvents::EVENT_FIRST_HYPERCUBE,
                                                     Metrics::MetricsDataGenerator::DataForFirstHyperCube(
                                                         map ? map->MaxIslandReached() : 0,
                                                         challenge ? challenge->BlueprintId().value_or("") : "",
                                                         facade.GetWallet() ? facade.GetWallet()->Coins() : 0));
        }
        stats->IncrementRandomGames();
    }
    Engine::Debug::Log("There's a challenge already assigned, use it!");
    // The camera argument is false because this method saves the position itself, without waiting
    // for the blueprint.
    StartChallengeLoad(challenge, Switch::Plain, false);
    facade.RemoveNextRandomChallenge();
    if (auto* scroll = MapScroll())
        scroll->SaveCameraPosition();
}

// Asks the server for the challenge of a model, then continues in StartChallengeLoad when it
// arrives. The commands manager is tested ahead of the latch, so a missing manager does not leave
// it taken.
void GameStateMain::PlayCustomLevel(const std::string& modelId)
{
    auto* commands = Api::Commands::CommandsManager::Instance();
    if (!commands || !BeginChallengeStart("custom"))
        return;
    const int visit = Visit();
    // Replies can come after Main was left. Every callback compares the visit first, so a late one
    // neither opens an error over another state nor starts a game.
    commands->GetCustomChallenge(
        modelId,
        [this, visit](const Api::Commands::ValidationPtr& validation) {
            // Only a validation that failed acts here; a null or successful one does nothing, as
            // the challenge itself comes through the next callback.
            if (IsVisit(visit) && validation && !validation->Success())
                OnGetBlueprintFailed();
        },
        [this, visit](const Api::Commands::ChallengePtr& challenge) {
            if (IsVisit(visit))
                StartChallengeLoad(challenge, Switch::Plain, false);
        },
        [this, visit](const std::string&, const std::string&) {
            if (IsVisit(visit))
                OnGetBlueprintFailed();
        });
}

// The shared last leg of random, custom and story starts: fetches the blueprint, waits for it and
// switches to GamePlay with challenge and blueprint together. The caller must already hold the
// latch.
void GameStateMain::StartChallengeLoad(std::shared_ptr<ChallengeDefinition> challenge, Switch how, bool saveCamera)
{
    auto* blueprints = Blueprints::BlueprintsManager::Instance();
    // A missing challenge or manager is treated like a failed fetch, so the player gets the
    // message and the latch is released.
    if (!challenge || !blueprints) {
        OnGetBlueprintFailed();
        return;
    }
    const std::string id = challenge->BlueprintId().value_or("");
    BlueprintResult result = blueprints->GetBlueprintDefinition(id, challenge->BlueprintVersion());
    const int visit = Visit();
    Utils::RoutineRunner::Execute([](GameStateMain* self, int visit, BlueprintResult result, std::string id,
                                     std::shared_ptr<ChallengeDefinition> challenge, Switch how,
                                     bool saveCamera) -> Engine::Routine {
        // Yielding the result hands the wait to the routine runner instead of polling every frame;
        // a result that is already done goes on without a pause.
        if (!result->IsDone())
            co_yield result;
        if (!self->BlueprintArrived(visit, result, id))
            co_return;
        auto parameters = std::make_shared<GameStateGamePlayParamters>(challenge, result->Data());
        auto* logic = GameLogic::Instance();
        if (!logic)
            co_return;
        if (how == Switch::WithLoader)
            logic->SwitchToStateWithLoader(GameState::GamePlay, parameters);
        else
            logic->SwitchToState(GameState::GamePlay, parameters);
        if (saveCamera)
            if (auto* scroll = self->MapScroll())
                scroll->SaveCameraPosition();
    }(this, visit, result, id, challenge, how, saveCamera));
}

bool GameStateMain::BlueprintArrived(int visit, const BlueprintResult& result, const std::string& id)
{
    // The visit is compared before the result, so a failure that arrives late neither shows a
    // popup elsewhere nor releases a latch taken by a newer visit.
    if (!IsVisit(visit))
        return false;
    if (!result->Success()) {
        Engine::Debug::LogErrorFormat("Could not get blueprint {0}: {1} - {2}", id, result->ErrorCode(),
                                      result->ErrorMessage());
        OnGetBlueprintFailed();
        return false;
    }
    return true;
}

// The stage comes straight from the player's map, so its challenge is built locally and just the
// blueprint is fetched. The null test precedes the latch, which is then not taken for nothing.
void GameStateMain::PlayStoryLevel(std::shared_ptr<PlayerData::Stage> stage)
{
    if (!stage || !BeginChallengeStart("story"))
        return;
    StartChallengeLoad(GameData::StageChallengeDefinition::Create(stage), Switch::WithLoader, true);
}

// Starts again a stage of which only the blueprint id is known. The blueprint is fetched first,
// then the stage is searched for by that id, and both go into a replay challenge.
void GameStateMain::ReplayStoryLevel(const std::string& blueprintId)
{
    auto* blueprints = Blueprints::BlueprintsManager::Instance();
    if (!blueprints || !BeginChallengeStart("replay"))
        return;
    // Put up before the fetch so that the wait is covered; KeepPrevious leaves the main screen
    // beneath it.
    if (auto* ui = UI())
        ui->ShowScreen("LoaderScreen", UIScreenShowMode::KeepPrevious);
    BlueprintResult result = blueprints->GetBlueprintDefinition(blueprintId, 1);
    const int visit = Visit();
    Utils::RoutineRunner::Execute(
        [](GameStateMain* self, int visit, BlueprintResult result, std::string id) -> Engine::Routine {
            if (!result->IsDone())
                co_yield result;
            if (!self->BlueprintArrived(visit, result, id))
                co_return;
            std::shared_ptr<PlayerData::Stage> stage;
            // Goes through every island without stopping at a hit, so if two stages shared a
            // blueprint id the later one would be used.
            if (auto map = Facades::PlayerFacade::Instance().GetPlayer().Map())
                for (const auto& island : map->Islands())
                    for (const auto& s : island->Stages)
                        if (s->BlueprintId == id)
                            stage = s;
            // The blueprint exists but no stage uses it: handled as a failed start, so the latch
            // is released and the player sees the error.
            if (!stage) {
                Engine::Debug::LogErrorFormat("No stage has the blueprint {0}", id);
                self->OnGetBlueprintFailed();
                co_return;
            }
            // Uses the version of the blueprint received, not the 1 asked for above.
            auto challenge = GameData::ReplayStageChallengeDefinition::Create(stage, result->Data()->Version());
            if (auto* logic = GameLogic::Instance())
                logic->SwitchToStateWithLoader(GameState::GamePlay,
                                               std::make_shared<GameStateGamePlayParamters>(challenge, result->Data()));
        }(this, visit, result, blueprintId));
}

// Ignores its three arguments and starts the one packaged tutorial. Loading and parsing happen
// within the call, so there is no routine and no visit to compare.
void GameStateMain::PlayTutorialLevel(const std::string&, const std::string&, const std::string&)
{
    if (!BeginChallengeStart("tutorial"))
        return;
    std::shared_ptr<GameData::BlueprintDefinition> blueprint;
    if (auto text = Engine::Resources::LoadText(TUTORIAL_BLUEPRINT)) {
        // Bad JSON or a constructor that throws leaves the blueprint null, which ends in the same
        // failure as a missing resource instead of escaping to the caller.
        try {
            blueprint = std::make_shared<GameData::BlueprintDefinition>(PlayerData::Json::parse(*text));
        } catch (const std::exception& e) {
            Engine::Debug::LogErrorFormat("Could not get blueprint {0}: {1} - {2}", TUTORIAL_BLUEPRINT, "exception",
                                          e.what());
        }
    } else {
        Engine::Debug::LogErrorFormat("Could not get blueprint {0}: {1} - {2}", TUTORIAL_BLUEPRINT, "not.found",
                                      "no packaged tutorial blueprint");
    }
    if (!blueprint) {
        OnGetBlueprintFailed();
        return;
    }
    auto challenge = GameData::TutorialChallengeDefinition::Create("Zuvevid", blueprint->Name(), blueprint->Version());
    if (auto* logic = GameLogic::Instance())
        logic->SwitchToStateWithLoader(GameState::GamePlay,
                                       std::make_shared<GameStateGamePlayParamters>(challenge, blueprint));
}

// Does not take the challenge latch, as a preview starts no game. The wait blocker goes up before
// the fetch, and every way out of the routine must take it down again.
void GameStateMain::PreviewModel(const std::string& blueprintId, const std::string& popupName,
                                 std::optional<std::vector<std::string>> blueprintIdList)
{
    auto* ui = UI();
    if (ui)
        ui->ShowWaitBlocker();
    auto* blueprints = Blueprints::BlueprintsManager::Instance();
    BlueprintResult result;
    if (blueprints) {
        result = blueprints->GetBlueprintDefinition(blueprintId, 1);
    } else {
        result = std::make_shared<Utils::AsyncResult<std::shared_ptr<GameData::BlueprintDefinition>>>();
        result->SetError("not.available", "no blueprints manager");
    }
    const int visit = Visit();
    Utils::RoutineRunner::Execute([](GameStateMain* self, int visit, BlueprintResult result, std::string id,
                                     std::string popupName,
                                     std::optional<std::vector<std::string>> list) -> Engine::Routine {
        if (!result->IsDone())
            co_yield result;
        auto* ui = UI();
        // The preview may be asked for again once this one has been shown or has failed.
        Map::ModelPlacing::Instance().PreviewDone();
        if (!self->IsVisit(visit)) {
            // Main was left meanwhile: no popup over another state.
            if (ui)
                ui->HideWaitBlocker();
            co_return;
        }
        if (!result->Success()) {
            Engine::Debug::LogErrorFormat("Could not get blueprint {0}: {1} - {2}", id, result->ErrorCode(),
                                          result->ErrorMessage());
            if (ui)
                ui->HideWaitBlocker();
            // Calls the message directly, not OnGetBlueprintFailed, because that would release a
            // latch the preview never took.
            ShowBlueprintFailure();
            co_return;
        }
        if (ui) {
            auto parameters = std::make_shared<UI::ModelPreviewPopupParameters>(result->Data(), std::move(list));
            ui->ShowPopup(popupName, parameters, Corvane::UI::UIPopupShowMode::KeepPrevious);
            // Hidden after the popup has been asked for, so the blocker covers the map until then.
            ui->HideWaitBlocker();
        }
    }(this, visit, result, blueprintId, popupName, std::move(blueprintIdList)));
}

// Ends a failed start. The latch is released first, so the player can try again in the same visit.
void GameStateMain::OnGetBlueprintFailed()
{
    challengeStarting = false;
    ShowBlueprintFailure();
}

void GameStateMain::ShowBlueprintFailure()
{
    // The main screen drops its glitch and loader blocker and gives input back.
    auto* ui = Corvane::UI::UIManager::Instance();
    // With the main screen active, that screen restores its own controls; otherwise input is
    // switched back on through the task.
    if (auto* main = ui ? dynamic_cast<UI::MainScreen*>(ui->GetActiveScreen("MainScreen")) : nullptr)
        main->OnChallengeStartFailed();
    else
        FlowTasks::Execute("SetInputEnabled", Corvane::Tasks::TaskRecord{{"enable", true}});
    // The callback ignores which button was pressed, so closing the message in any way leads back
    // to "MainScreen".
    UI::MessagePopup::Show("ERROR", "NO_INTERNET",
                           [](Corvane::UI::UIPopup*, Corvane::UI::UIPopupResult) { ShowMainScreen(); });
}

// Placement is cancelled first and the screen mode follows; when the main screen is not active,
// cancelling still takes effect.
void GameStateMain::OnEditionCanceled()
{
    Map::ModelPlacing::Instance().OnEditionCanceled();
    auto* ui = Corvane::UI::UIManager::Instance();
    if (auto* main = ui ? dynamic_cast<UI::MainScreen*>(ui->GetActiveScreen("MainScreen")) : nullptr)
        main->Mode(UI::MainScreen::MainScreenMode::IDLE);
}

} // namespace Game::Logic
