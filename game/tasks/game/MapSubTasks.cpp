/*
 * Steps that let a script drive or watch the map, capsules, gameplay and player. Some act once on
 * the current game state and yield; others keep yielding until a time has passed, a state is
 * reached or an event arrives. Game states are looked up through helpers that return null when the
 * game is not in a fitting state, and the action is then skipped or the wait goes on. The two
 * event-driven waits hold subscriptions that point back at the step, so they must be removed on
 * completion, cancellation, rerun and destruction.
 */
#include "game/tasks/game/MapSubTasks.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/log/Debug.h"
#include "foundation/core/SessionFlags.h"
#include "game/contracts/GameServices.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/Island.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerProfile.h"
#include "player/model/Stage.h"

namespace Game::Tasks {

using Corvane::Tasks::Library::GameTime;
using Corvane::Tasks::Library::ToLower;
using Facades::PlayerFacade;
using PlayerData::EqualsIgnoreCase;

namespace {

IGameStateMain* MainState()
{
    const auto& logic = GameServices::gameLogic;
    return logic ? logic->GetGameStateMain() : nullptr;
}

// Each link of the chain may be null, and one null result stands for them all: no logic, no
// gameplay state or no constructor.
IGameVoxelConstructor* RunningConstructor()
{
    const auto& logic = GameServices::gameLogic;
    IGameStateGamePlay* gameplay = logic ? logic->GetGameStateGamePlay() : nullptr;
    return gameplay ? gameplay->Constructor() : nullptr;
}

std::string StateName(PlayerData::StageState state)
{
    return std::string(PlayerData::StageStateNames[static_cast<std::size_t>(state)].first);
}

// Searches the table by value, so its order does not matter. A status that is not listed gives an
// empty name.
std::string StatusName(PlayerData::CapsuleSlotStatus status)
{
    for (const auto& [name, value] : PlayerData::CapsuleSlotStatusNames) {
        if (value == status) {
            return std::string(name);
        }
    }
    return "";
}

} // namespace

Engine::Routine ScrollMapSubTask::Update()
{
    const float start = GameTime();
    const int island = GetParameterValue<int>("islandNumber");
    const int stage = TryGetParameterValue<int>("stageNumber", 1);
    const float duration = GetParameterValue<float>("duration");
    IGameStateMain* main = MainState();
    if (IMapScroll* scroll = main ? main->MapScroll() : nullptr) {
        scroll->ScrollToStage(island, stage, duration);
    }
    // The time is waited even if there was no map to scroll, so the script's timing stays the
    // same. Equality still yields, so the step ends at the first reading past the duration.
    while (duration >= GameTime() - start) {
        co_yield nullptr;
    }
}

// May be called repeatedly: a token of 0 means not subscribed, and both are zeroed at the end. If
// the map is already gone, there is nothing to remove from and only the tokens are cleared.
void WaitStageChangeStateSubTask::Unsubscribe()
{
    if (auto m = map.lock()) {
        if (activatedToken_) {
            m->stageActivated.Remove(activatedToken_);
        }
        if (completedToken_) {
            m->stageCompleted.Remove(completedToken_);
        }
    }
    activatedToken_ = 0;
    completedToken_ = 0;
}

Engine::Routine WaitStageChangeStateSubTask::Update()
{
    // Has to come before the map is replaced below, because tokens from an earlier run belong to
    // the map that issued them.
    Unsubscribe();
    completed_ = false;
    state = GetParameterValue<std::string>("state");
    stageId = GetParameterValue<std::string>("stageId");
    auto playerMap = PlayerFacade::Instance().GetPlayer().Map();
    // Kept as a weak pointer so that a waiting step does not keep the player's map alive.
    map = playerMap;
    auto stage = playerMap ? playerMap->GetStage(stageId) : nullptr;
    // An unknown stage id: logged, and the step ends.
    if (!stage) {
        Engine::Debug::LogError(Engine::Format("WaitStageChangeStateSubTask: no stage {0}", stageId));
        co_return;
    }
    // A stage already in the wanted state ends the step before subscribing; otherwise it would
    // wait for a change that has already happened.
    if (EqualsIgnoreCase(StateName(stage->State), state)) {
        completed_ = true;
        co_return;
    }
    // The handler captures this, which is why Cancel and the destructor must unsubscribe. It
    // removes itself during the event's own call, so the flag is set first and nothing is touched
    // after Unsubscribe.
    auto onStage = [this](PlayerData::Stage* changed) {
        if (changed && changed->Id == stageId && EqualsIgnoreCase(StateName(changed->State), state)) {
            completed_ = true;
            Unsubscribe();
        }
    };
    // Both events feed the same test, since the wanted state is known only as text and either
    // event may bring it about.
    activatedToken_ = playerMap->stageActivated.Add(
        [onStage](PlayerData::PlayerMap*, const PlayerData::Stage::ActivateStageEventArgs& e) { onStage(e.Stage); });
    completedToken_ = playerMap->stageCompleted.Add(
        [onStage](PlayerData::PlayerMap*, const PlayerData::Stage::CompleteStageEventArgs& e) { onStage(e.Stage); });
    while (!completed_) {
        co_yield nullptr;
    }
}

void WaitStageChangeStateSubTask::Cancel()
{
    Unsubscribe();
}

// Covers a step that is dropped without being cancelled or completed; a handler left behind would
// call into a destroyed object.
WaitStageChangeStateSubTask::~WaitStageChangeStateSubTask()
{
    Unsubscribe();
}

Engine::Routine GetNextStageSubTask::Update()
{
    std::string stageId;
    bool deactivated = false;
    int cost = 0;
    bool available = false;
    const int coins = PlayerFacade::Instance().GetSoftCoins();
    if (const auto& map = PlayerFacade::Instance().GetPlayer().Map()) {
        for (const auto& island : map->Islands()) {
            for (const auto& stage : island->Stages) {
                // The scan does not stop at a match, so the last stage in island order that is
                // neither locked nor completed provides the result.
                if (!stage || stage->IsLocked() || stage->State == PlayerData::StageState::Completed) {
                    continue;
                }
                available = true;
                stageId = stage->Id;
                deactivated = stage->State == PlayerData::StageState::Deactivated;
                // This is the shortfall, not the price: a stage costing 300 with 120 coins in hand
                // gives 180, and with 500 coins it gives 0.
                cost = std::max(0, stage->ActivationCost - coins);
            }
        }
    }
    if (!available && GameServices::cheatTool) {
        GameServices::cheatTool->SetPlayStages(false);
    }
    // All four outputs are written even when no stage is found, as an empty id, false, 0 and
    // false. This clears results of an earlier run, and "availableStage" tells the cases apart.
    TrySetParameterValue("stage", stageId);
    TrySetParameterValue("deactivated", deactivated);
    TrySetParameterValue("cost", cost);
    TrySetParameterValue("availableStage", available);
    co_yield nullptr;
}

void WaitCapsuleChangeStateSubTask::Unsubscribe()
{
    if (auto c = capsules_.lock(); c && token_) {
        c->CapsuleStateChanged.Remove(token_);
    }
    token_ = 0;
}

// Unlike the stage wait, this one does not look at the current statuses: a capsule already in the
// wanted state does not end it, only a change reported after subscribing does.
Engine::Routine WaitCapsuleChangeStateSubTask::Update()
{
    Unsubscribe();
    completed = false;
    newStateName = GetParameterValue<std::string>("state");
    auto capsules = PlayerFacade::Instance().GetPlayer().Capsules();
    capsules_ = capsules;
    if (capsules) {
        token_ = capsules->CapsuleStateChanged.Add([this](PlayerData::CapsuleSlot* slot) {
            // Any slot can satisfy the wait, as no slot id is compared. Both names are lowered, so
            // the script's letter case does not matter.
            if (slot && ToLower(StatusName(slot->Status())) == ToLower(newStateName)) {
                completed = true;
                Unsubscribe();
            }
        });
    }
    while (!completed) {
        co_yield nullptr;
    }
}

void WaitCapsuleChangeStateSubTask::Cancel()
{
    Unsubscribe();
}

WaitCapsuleChangeStateSubTask::~WaitCapsuleChangeStateSubTask()
{
    Unsubscribe();
}

Engine::Routine ShowGameplaySubTask::Update()
{
    const std::string tutorialId = GetParameterValue<std::string>("tutorialId");
    const std::string blueprintId = GetParameterValue<std::string>("blueprintId");
    const std::string version = TryGetParameterValue<std::string>("version", "1");
    if (IGameStateMain* main = MainState()) {
        main->PlayTutorialLevel(tutorialId, blueprintId, version);
    }
    co_yield nullptr;
}

Engine::Routine SetGameplayStateSubTask::Update()
{
    const std::string state = ToLower(GetParameterValue<std::string>("state"));
    if (IGameVoxelConstructor* constructor = RunningConstructor()) {
        // Only these two words have an effect, in any letter case; another word, or no running
        // constructor, leaves the game as it is.
        if (state == "playing") {
            constructor->ResumeGame();
            Engine::Debug::Log("Resume game from task");
        } else if (state == "paused") {
            constructor->StopGame();
            Engine::Debug::Log("Stop game from task");
        }
    }
    co_yield nullptr;
}

Engine::Routine ShowNextPlatformSubTask::Update()
{
    if (IGameVoxelConstructor* constructor = RunningConstructor()) {
        constructor->ShowNextPlatform();
    }
    co_yield nullptr;
}

Engine::Routine WaitEnterGameplaySubTask::Update()
{
    for (;;) {
        // The logic is fetched again on each pass because it or its gameplay state may appear
        // later. The test precedes the yield, so a game already in play ends the step at once.
        const auto& logic = GameServices::gameLogic;
        if (logic && logic->GetGameStateGamePlay()) {
            co_return;
        }
        co_yield nullptr;
    }
}

Engine::Routine WaitMainStateStartPostChallengeActionsSubTask::Update()
{
    for (;;) {
        // A missing main state counts as not started yet, so the step can begin before the game
        // gets there.
        if (IGameStateMain* main = MainState(); main && main->PostChallengeActionsStarted()) {
            co_return;
        }
        co_yield nullptr;
    }
}

Engine::Routine WaitMainStateFinishPostChallengeActionsSubTask::Update()
{
    for (;;) {
        // Waits on the finished flag in the same way, independently of the step above; a script
        // may use either one alone.
        if (IGameStateMain* main = MainState(); main && main->PostChallengeActionsFinished()) {
            co_return;
        }
        co_yield nullptr;
    }
}

Engine::Routine GetUserNameSubTask::Update()
{
    // A missing profile and a profile that is not set both end in the same placeholder, so
    // "output" is written in each case.
    auto profile = PlayerFacade::Instance().GetProfile();
    // The model keeps no null name: a profile without a name is written as "[NULL]".
    SetParameterValue("output", profile && profile->IsSet() ? profile->Name() : std::string("[NULL]"));
    co_yield nullptr;
}

Engine::Routine ClearSessionFlagSubTask::Update()
{
    Corvane::Utils::SessionFlags::RemoveFlag(GetParameterValue<std::string>("key"));
    co_yield nullptr;
}

} // namespace Game::Tasks
