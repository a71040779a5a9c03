/*
 * Moves an attempt through its states: StartGame sets Starting, a short routine turns that into
 * Playing and starts the rules, and UpdateGame adds up time until the rules stop the game.
 * FinishGame then asks for the deciding rule. A reset or an undecided stop leads back into play,
 * while a win or a loss sets endDecided and goes through a popup. Results and leaving wait for the
 * server in WaitSuccessAndExecute before control returns to the game flow. Callbacks given to the
 * camera and popups hold a Ref to the constructor and do nothing if it is gone.
 */
#include "game/constructor/GameVoxelConstructor.h"

// The constructor's states, rules and counters: starting, pausing, the per-frame step, the time alert and the
// end of a game. Voxel editing is in GameVoxelConstructor.cpp.

#include <algorithm>
#include <climits>

#include "engine/audio/AudioClip.h"
#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/log/Debug.h"
#include "engine/render/Material.h"
#include "foundation/core/AssetsManager.h"
#include "foundation/scene/TextureChanger.h"
#include "game/constructor/ConstructorHelper.h"
#include "game/constructor/ConstructorTasks.h"
#include "game/constructor/layout/BigModelsUsher.h"
#include "game/constructor/layout/NormalModelsUsher.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/ui/GameplayScreen.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/voxels/FloorVoxelController.h"
#include "game/constructor/voxels/VoxelController.h"
#include "game/contracts/GamePopups.h"
#include "game/contracts/IGameCameraController.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/challenges/ChallengeDefinition.h"
#include "player/challenges/ChallengeResult.h"
#include "player/challenges/DisableDeleteVoxelRule.h"
#include "player/challenges/TimeLimitResetRule.h"
#include "player/challenges/TimeLimitRule.h"
#include "player/challenges/WinPopupParameters.h"
#include "player/facades/GameplayFacade.h"
#include "player/facades/TriggersFacade.h"
#include "player/model/Player.h"
#include "presentation/sound/MusicManager.h"
#include "presentation/ui/UIManager.h"
#include "server/commands/ClientServices.h"

namespace Game::Logic::Gameplay::Constructor {

using Corvane::Utils::Assets::AssetsManager;
using Facades::GameplayFacade;
using GameRules::RuleType;
using GameRules::TimeLimitRule;

namespace {

// Text for the log only. The switch has no default, so a compiler can warn about a new enumerator;
// the last return covers values outside the enum.
const char* ResultName(RuleType::Result result)
{
    switch (result) {
    case RuleType::Result::WIN:
        return "WIN";
    case RuleType::Result::LOSE:
        return "LOSE";
    case RuleType::Result::NONE:
        return "NONE";
    case RuleType::Result::RESET:
        return "RESET";
    }
    return "NONE";
}
} // namespace

// --- Starting, pausing and the per-frame step ---------------------------------------------------

Engine::Routine GameVoxelConstructor::WaitAndShowHud(float delay)
{
    // A delay of zero or less skips the yield, so the palette and the info UI are shown in a
    // single pass.
    if (delay > 0)
        co_yield Engine::WaitForSeconds{delay};
    // Both pointers are read after the wait, so a palette or screen that went away during the
    // delay is skipped.
    if (auto* menu = colorsMenu.get())
        menu->Show(true);
    if (auto* screen = gameplayScreen.get())
        screen->ShowGameInfoUI(true);
}

void GameVoxelConstructor::ShowHud()
{
    StartRoutine(WaitAndShowHud(0));
}

// Takes the screen as given, null included, and only shows the HUD. Releasing a waiting start is
// left to SetGameplayScreen.
void GameVoxelConstructor::PreChallengeStarting(UI::GameplayScreen* screen)
{
    gameplayScreen = screen;
    StartRoutine(WaitAndShowHud(0));
}

void GameVoxelConstructor::StartWaitAndShowHud(float delay)
{
    StartRoutine(WaitAndShowHud(delay));
}

void GameVoxelConstructor::SetGameplayScreen(Corvane::UI::UIScreen* screen)
{
    // A null screen or one of another type leaves the current screen in place.
    if (auto* gameplay = dynamic_cast<UI::GameplayScreen*>(screen))
        gameplayScreen = gameplay;
    // A start asked for before there was a screen goes on now.
    if (startPending && gameplayScreen) {
        // Cleared before the call because StartGame sets it again when the game data is still
        // missing; clearing it afterwards would lose that renewed request.
        startPending = false;
        StartGame(gameplayScreen.get());
    }
}

void GameVoxelConstructor::StartGame(Corvane::UI::UIScreen* screen)
{
    if (auto* gameplay = dynamic_cast<UI::GameplayScreen*>(screen))
        gameplayScreen = gameplay;
    // Play needs its screen and its voxels: without them the start waits for the screen.
    if (!gameplayScreen || !gameStateData) {
        startPending = true;
        return;
    }
    startPending = false;
    // A pre-challenge task may have paused the game before its start. Forcing Starting here would
    // let play begin underneath that pause.
    if (gameStateData->State == GameplayState::Paused)
        return;
    // Has to come before ResumeGame, which accepts only Starting or Paused and would return at
    // once from None.
    ChangeState(GameplayState::Starting);
    ResumeGame();
}

void GameVoxelConstructor::ResumeGame()
{
    if (!gameStateData || isExploding || endDecided)
        return;
    GameplayState state = gameStateData->State;
    if (state != GameplayState::Starting && state != GameplayState::Paused)
        return;
    StartResume(0);
    if (auto* screen = gameplayScreen.get())
        screen->ShowHudButtons();
}

void GameVoxelConstructor::StartResume(float duration)
{
    // Two waiting resumes would both reach GameStart, so the earlier one is stopped before the
    // handle is replaced.
    if (pendingResume && !pendingResume.IsDone())
        StopRoutine(pendingResume);
    pendingResume = StartRoutine(WaitAndResume(duration));
}

Engine::Routine GameVoxelConstructor::WaitAndResume(float duration)
{
    // Both branches suspend at least once, so the handle is cleared below only after StartResume
    // has stored it.
    if (duration > 0)
        co_yield Engine::WaitForSeconds{duration};
    else
        co_yield nullptr;
    pendingResume = {};
    // The end can be decided during the wait; without this check a finished game would go back to
    // Playing.
    if (endDecided)
        co_return;
    ChangeState(GameplayState::Playing);
    SetInputEnabled(true);
    // Runs on each resume, not just the first: after a pause, after an undecided stop and after
    // extra time. Rule start code must therefore tolerate repeated calls within one attempt.
    rulesManager->GameStart(*gameStateData);
}

void GameVoxelConstructor::StopGame()
{
    if (!gameStateData)
        return;
    // Read before anything changes, because a game about to play is recognised by this handle and
    // not by its state.
    bool resuming = pendingResume && !pendingResume.IsDone();
    // Only a game that plays (or is about to) can pause; so can a pre-challenge task before the start,
    // which then resumes the game itself.
    const bool beforeStart = gameStateData->State == GameplayState::None && !endDecided && !isExploding;
    if (gameStateData->State != GameplayState::Playing && !resuming && !beforeStart)
        return;
    if (resuming) {
        // Left running, the routine would switch the game back to Playing a moment after this
        // pause.
        StopRoutine(pendingResume);
        pendingResume = {};
    }
    ChangeState(GameplayState::Paused);
    SetInputEnabled(false);
}

void GameVoxelConstructor::UpdateGame()
{
    if (!gameStateData || gameStateData->State != GameplayState::Playing)
        return;
    auto* screen = gameplayScreen.get();
    // Done before the explosion check below, so the button is also switched off while an explosion
    // runs. It needs at least one added voxel.
    if (screen)
        screen->UpdateBtnBombState(gameStateData->HasAddedVoxels() && !isExploding);
    if (isExploding)
        return;
    constructorHelper->CustomUpdate();
    // Time is added only here, behind the state and explosion checks, so pauses and explosions
    // cost the player nothing.
    gameStateData->ElapsedTime += Engine::Time::deltaTime();
    if (screen)
        screen->UpdateTexts(lvlDefinition_->ModelType(), *gameStateData);
    // StopGame goes first so that FinishGame starts from Paused with input off. The return skips
    // the platform change and the alert for a game that has just stopped.
    if (!rulesManager->GameUpdate(*gameStateData)) {
        StopGame();
        FinishGame();
        return;
    }
    // Fires when the correct voxels on the current platform equal its total, and only once until
    // autoSwitched is cleared.
    if (!autoSwitched && usherStrategy &&
        gameStateData->CurrentCorrectVoxelsPerPlatofrm(usherStrategy->CurrentPlatformId()) ==
            usherStrategy->CurrentPlatformTotalVoxels()) {
        autoSwitched = true;
        ExecuteTask("ChangePlatform", {});
    }
    // A limit of zero means no alert at all. With a limit of 60, 39 seconds elapsed leave 21 and
    // nothing happens; 41 elapsed leave 19 and the alert starts.
    if (!timeAlertMode && gameStateData->TimeLimit > 0 &&
        gameStateData->TimeLimit - gameStateData->ElapsedTime <= TIME_ALERT_VALUE)
        ShowAlertMode();
}

// --- Time alert ---------------------------------------------------------------------------------

void GameVoxelConstructor::PlayMusic(const std::string& clipName)
{
    if (!Game::Sound::MusicManager::IsAvailable())
        return;
    auto clip = AssetsManager::Load<Engine::AudioClip>("AudioClips/Music/" + clipName);
    if (auto* music = Game::Sound::MusicManager::Instance())
        music->PlayMusic(clip, true, 1.0f, false, 0.0f);
}

void GameVoxelConstructor::ShowAlertMode()
{
    timeAlertMode = true;
    GameplayFacade::Instance().SetTimeAlertVisible(true);
    // The screen's own alert is driven directly only when the facade has no host; HideAlertMode
    // mirrors the same choice.
    if (GameplayFacade::Host() == nullptr)
        if (auto* screen = gameplayScreen.get())
            screen->SetAlertVisible(true);
    Corvane::Tasks::TaskRecord record;
    record.Set("target", Engine::Reflect::Value::From(levelContainer));
    ExecuteTask("TimeAlert", record);
    PlayMusic("random_fast");
}

void GameVoxelConstructor::HideAlertMode()
{
    // FinishGame comes through here for every outcome, so the normal track is restarted only if
    // the alert had replaced it.
    if (timeAlertMode)
        PlayMusic("random");
    timeAlertMode = false;
    GameplayFacade::Instance().SetTimeAlertVisible(false);
    if (GameplayFacade::Host() == nullptr)
        if (auto* screen = gameplayScreen.get())
            screen->SetAlertVisible(false);
}

// --- The end ------------------------------------------------------------------------------------

void GameVoxelConstructor::FinishGame()
{
    // Applies to undecided stops too; if little time is left, UpdateGame raises the alert again
    // once play resumes.
    HideAlertMode();
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->CloseAllPopups();
    RulePtr rule = rulesManager->GameFinish(*gameStateData);
    // No deciding rule counts as NONE, so the WIN and LOSE branches can use the rule without a
    // null check.
    RuleType::Result result = rule ? rule->GetRuleType() : RuleType::Result::NONE;
    Engine::Debug::Log(std::string("Result ") + ResultName(result));
    constructorHelper->RemoveCheatButtons();
    switch (result) {
    case RuleType::Result::WIN: {
        endDecided = true;
        // Debug check: a won model leaves no stock in the palette.
        if (const auto& checker = Api::Commands::ClientServices::StateChecker())
            if (auto* menu = colorsMenu.get())
                checker->CheckVoxelStock(menu->GetStockCount(), 0);
        if (auto* screen = gameplayScreen.get())
            screen->HideHudButtons();
        usherStrategy->ShowAllPlatforms();
        int w = usherStrategy->NumWidthPlatforms();
        float h = static_cast<float>(blueprintDef->Height());
        Corvane::Tasks::TaskRecord record;
        // Effect positions follow the model's size: with 2 platforms across and a height of 10,
        // position2 is (1, -5, 8) and position is (5, 4, 0).
        record.Set("position2", glm::vec3(static_cast<float>(w) * 5.0f - 9.0f, -5.0f, 8.0f));
        record.Set("position", glm::vec3(static_cast<float>(w) * 5.0f - 5.0f, h * 0.5f - 1.0f, 0.0f));
        record.Set("fxContainer", Engine::Reflect::Value::From(Engine::Ref<Engine::Transform>(
                                      levelContainer ? &levelContainer->transform() : nullptr)));
        Engine::Reflect::Value::List materials = std::make_shared<Engine::Reflect::ListValue>();
        for (const auto& material : Game::Utils::TextureChanger::Instance().GetVoxelsMaterials())
            materials->items.push_back(Engine::Reflect::Value::From(material));
        record.Set("materialsList", Engine::Reflect::Value(materials));
        record.Set("effect", lvlDefinition_->FinishAnimEffect());
        ExecuteTask("FinishChallengeWon", record);
        // Must precede GameWon: without a camera the animation callback runs immediately and sets
        // Won, which a later change to Finishing would overwrite.
        ChangeState(GameplayState::Finishing);
        GameWon();
        rule->SetEnabled(false);
        break;
    }
    case RuleType::Result::LOSE:
        endDecided = true;
        if (auto* screen = gameplayScreen.get())
            screen->HideHudButtons();
        ChangeState(GameplayState::Finishing);
        GameLost(rule);
        // Takes the rule that ended the game out of play, so that after extra time only the newly
        // added limit counts.
        rule->SetEnabled(false);
        break;
    case RuleType::Result::RESET:
        // endDecided stays false here, since a reset continues the same attempt with the clock
        // back at zero.
        ChangeState(GameplayState::Restarting);
        gameStateData->ElapsedTime = 0;
        ResetAll();
        break;
    case RuleType::Result::NONE:
        // Nothing ends: the rules that stopped the game without deciding stand aside and play goes on.
        for (const RulePtr& held : rulesManager->Rules())
            if (held->IsEnabled() && !held->CheckCondition(*gameStateData))
                held->SetEnabled(false);
        // StopGame left the state at Paused, so play has to be resumed explicitly.
        StartResume(0);
        break;
    }
}

void GameVoxelConstructor::GameWon()
{
    // Reported before the animation and the popup; the wait for the server's answer comes only
    // after the popup has closed.
    lvlDefinition_->OnChallengeCompleted(true, *gameStateData);
    Engine::Ref<GameVoxelConstructor> self(this);
    auto done = [self] {
        if (auto* constructor = self.get())
            constructor->OnGameWonAnimFinished();
    };
    StartRoutine(WaitAndHideHud(0.5f));
    // Both an unset lookup and one that finds no camera lead to the direct call of done.
    IGameCameraController* camera = CameraLookup() ? CameraLookup()() : nullptr;
    if (camera)
        camera->AnimateGameWon(done, usherStrategy->NumWidthPlatforms(), usherStrategy->NumDepthPlatforms());
    else
        done();
}

// The delay is used twice: with 0.5 the message goes after half a second, and the palette and game
// info after a full second.
Engine::Routine GameVoxelConstructor::WaitAndHideHud(float delay)
{
    co_yield Engine::WaitForSeconds{delay};
    if (auto* screen = gameplayScreen.get())
        screen->HideMessage();
    co_yield Engine::WaitForSeconds{delay};
    if (auto* menu = colorsMenu.get())
        menu->Hide(true);
    if (auto* screen = gameplayScreen.get())
        screen->HideGameInfoUI(true);
}

void GameVoxelConstructor::OnGameWonAnimFinished()
{
    lvlDefinition_->OnGameWonAnimFinished();
    auto parameters = std::make_shared<GameData::WinPopupParameters>();
    parameters->bpDef = blueprintDef;
    parameters->prevXp = userPrevXp;
    Engine::Ref<GameVoxelConstructor> self(this);
    // Closing the popup is what drives the attempt on to its result.
    parameters->onClosed = [self] {
        if (auto* constructor = self.get())
            constructor->OnGameWon();
    };
    lvlDefinition_->ShowWinPopup(parameters);
    ChangeState(GameplayState::Won);
}

void GameVoxelConstructor::OnGameWon()
{
    SetInputEnabled(true);
    auto result =
        std::make_shared<GameData::ChallengeResult>(lvlDefinition_, true, lvlDefinition_->Effects(), userPrevXp);
    StartRoutine(WaitSuccessAndExecute([this, result] { CallFinish(result); }));
}

void GameVoxelConstructor::GameLost(const RulePtr& rule)
{
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->CloseAllPopups();
    Engine::Ref<GameVoxelConstructor> self(this);
    auto parameters = std::make_shared<UI::LosePopupParameters>(
        lvlDefinition_, rule, [self](Corvane::UI::UIPopup*, Corvane::UI::UIPopupResult result) {
            if (auto* constructor = self.get())
                constructor->OnGameLostPopupClosed(result);
        });
    LosePopup = GameplayFacade::Instance().ShowLosePopup(parameters);
    // Without a popup nobody would ever answer and the attempt would stay in Finishing, so a
    // refusal is assumed.
    if (!LosePopup) {
        Engine::Debug::LogError("The lose popup could not open");
        OnGameLostPopupClosed(Corvane::UI::UIPopupResult::No);
    }
}

void GameVoxelConstructor::OnGameLostPopupClosed(Corvane::UI::UIPopupResult result)
{
    // Ok alone is not enough: OnAddTime dereferences the extension, so a challenge without one
    // goes to the explosion.
    if (result == Corvane::UI::UIPopupResult::Ok && gameStateData->Extension)
        OnAddTime();
    else
        OnExplosionAndBackToMainMenu();
}

void GameVoxelConstructor::OnGameOver()
{
    ChangeState(GameplayState::Lost);
    // A loss is reported here and not in GameLost, because until the popup is answered extra time
    // can still revive the game.
    lvlDefinition_->OnChallengeCompleted(false, *gameStateData);
    SetInputEnabled(true);
    auto result =
        std::make_shared<GameData::ChallengeResult>(lvlDefinition_, false, lvlDefinition_->Effects(), userPrevXp);
    StartRoutine(WaitSuccessAndExecute([this, result] { CallFinish(result); }));
}

void GameVoxelConstructor::OnAddTime()
{
    ++gameStateData->TimesAddedExtraTime;
    // The clock stopped when the time ran out: the last frame's overshoot (long frames of a fast game clock)
    // is not taken from the extension.
    gameStateData->ElapsedTime = std::min(gameStateData->ElapsedTime, gameStateData->TimeLimit);
    // With a limit of 60, 60.4 elapsed and an extension of 30, the clock is cut to 60 and the
    // limit becomes 90, leaving exactly 30 seconds. Without the cut only 29.6 would remain.
    gameStateData->TimeLimit += static_cast<float>(gameStateData->Extension->Time().TotalSeconds());
    // Debug check: the time left is the extension's.
    if (const auto& checker = Api::Commands::ClientServices::StateChecker())
        checker->CheckRemainingTime(*gameStateData);
    // Needs the limit already raised: the rule receives the total, 90 in that example, because
    // ElapsedTime keeps counting from before.
    rulesManager->AddRule(
        std::make_shared<TimeLimitRule>(gameStateData->TimeLimit, gameStateData->Extension, RuleType::Result::LOSE));
    HideAlertMode();
    // Cleared before the resume, which would otherwise quit. The state is still Finishing, which
    // ResumeGame refuses, so StartResume is called directly.
    endDecided = false;
    StartResume(0);
    if (auto* screen = gameplayScreen.get())
        screen->ShowHudButtons();
}

void GameVoxelConstructor::OnBombPressed()
{
    // The bomb works only from a paused game, so the caller has to pause first; a press during an
    // explosion or after the end is ignored.
    if (isExploding || !gameStateData || gameStateData->State != GameplayState::Paused || endDecided)
        return;
    // Counted before the trigger check and the reset, so both run with this bomb included.
    ++gameStateData->CurrentBombsUsed;
    Facades::TriggersFacade::Instance().CheckTriggers();
    ResetAll();
}

void GameVoxelConstructor::OnBackToMain()
{
    if (isExploding || !gameStateData || gameStateData->State != GameplayState::Paused || endDecided)
        return;
    endDecided = true;
    constructorHelper->RemoveCheatButtons();
    // Stops all routines of this object, so it has to run before the exit routine below is
    // started.
    GameCanceled();
    StartRoutine(WaitSuccessAndExecute([this] {
        if (auto* screen = gameplayScreen.get())
            screen->HideHudButtons();
        StartRoutine(ExitGame());
    }));
    SetInputEnabled(true);
}

void GameVoxelConstructor::GameCanceled()
{
    StopAllRoutines();
    // The stopped resume is dropped as well, so that no later check takes it for one still
    // waiting.
    pendingResume = {};
    lvlDefinition_->OnChallengeCompleted(false, *gameStateData);
}

void GameVoxelConstructor::ExecuteOnSuccess(std::function<void()> action)
{
    StartRoutine(WaitSuccessAndExecute(std::move(action)));
}

Engine::Routine GameVoxelConstructor::WaitSuccessAndExecute(std::function<void()> action)
{
    // Raised here and not lowered again by this routine; whatever follows the action has to deal
    // with it.
    if (auto* ui = Corvane::UI::UIManager::Instance())
        ui->SetWaitBlockerVisibility(true);
    // Checks once per step with no time limit of its own, and the action then runs without looking
    // at what the answer was.
    while (lvlDefinition_->WaitServerResponse())
        co_yield nullptr;
    if (action)
        action();
}

void GameVoxelConstructor::CallFinish(std::shared_ptr<GameData::ChallengeResult> result)
{
    // The result goes to the game flow once per attempt.
    if (finishCalled)
        return;
    // Set before the callback, so a call coming back in from the game flow is already turned away.
    finishCalled = true;
    if (onFinishGameCallback)
        onFinishGameCallback(std::make_shared<GameStateMainParameters>(std::move(result)));
}

} // namespace Game::Logic::Gameplay::Constructor
