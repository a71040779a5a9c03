/*
 * Automation steps that play the game from task data: granting funds, closing popups, creating a
 * profile, tapping objects and finishing challenges. GameAutoSubTask supplies the AutoEnabled
 * answer from the cheat tool's flag, and the steps put their work in UpdateAuto. They reach the
 * game through small lookups that give null when a manager or the gameplay state is not there, and
 * mostly skip the action in that case. SetAutoTasksEnableSubTask stands outside that base and
 * writes the flag the others depend on.
 */
#include "game/tasks/debug/AutoSubTasks.h"

#include "engine/log/Debug.h"
#include "game/contracts/GameServices.h"
#include "game/contracts/IAnimableComponent.h"
#include "game/tasks/triggers/GameTaskTriggersManager.h"
#include "player/model/PlayerProfile.h"
#include "presentation/ui/UIManager.h"
#include "server/commands/CommandsManager.h"

namespace Game::Tasks::Auto {

using Corvane::Tasks::Library::GameTime;

namespace {

// The timed wait of the effect subtasks: true while the duration, measured from start, is not exceeded.
bool Waiting(float start, float duration)
{
    // The comparison includes equality, so a duration of 0 still waits one frame: at the start 0
    // >= 0 holds. A negative duration does not wait.
    return duration >= GameTime() - start;
}

Api::Commands::CommandsManager* Commands()
{
    return Api::Commands::CommandsManager::IsReady() ? Api::Commands::CommandsManager::Instance() : nullptr;
}

Corvane::UI::UIManager* UI()
{
    return Corvane::UI::UIManager::IsReady() ? Corvane::UI::UIManager::Instance() : nullptr;
}

// The running constructor, when the game is in its gameplay state.
IGameVoxelConstructor* RunningConstructor()
{
    IGameLogic* logic = GameServices::gameLogic.get();
    IGameStateGamePlay* gameplay = logic ? logic->GetGameStateGamePlay() : nullptr;
    return gameplay ? gameplay->Constructor() : nullptr;
}

} // namespace

void GameAutoSubTask::Bind(Engine::Reflect::ClassBuilder<GameAutoSubTask>& b)
{
    Corvane::Tasks::SubTaskTypes::BindLeaf<Corvane::Tasks::AutoAbtractSubTask>(b);
}

bool GameAutoSubTask::AutoEnabled()
{
    // Without a cheat tool the answer is false, so automation counts as off.
    return GameServices::cheatTool && GameServices::cheatTool->AutoTutorial();
}

// The two purchases run one after the other. With hc 10, sc 5 and wait 2, the gems are added at
// once, the coins just after 2 seconds, and the step goes on for another 2 seconds and a last
// frame. An amount of zero or less skips both its purchase and its wait.
Engine::Routine AutoBuyCurrencySubTask::UpdateAuto()
{
    const int hc = TryGetParameterValue<int>("hc", 0);
    const int sc = TryGetParameterValue<int>("sc", 0);
    const float wait = TryGetParameterValue<float>("wait", 0.0f);
    float start = GameTime();
    if (hc > 0) {
        if (auto* commands = Commands())
            commands->AddFunds("gems", hc);
        while (Waiting(start, wait))
            co_yield nullptr;
    }
    if (sc > 0) {
        if (auto* commands = Commands())
            commands->AddFunds("coins", sc);
        // The clock is restarted so that the coins get a full wait of their own, not what was left
        // from the gems.
        start = GameTime();
        while (Waiting(start, wait))
            co_yield nullptr;
    }
    co_yield nullptr;
}

Engine::Routine AutoClosePopupSubTask::UpdateAuto()
{
    const bool waitPopupOpen = TryGetParameterValue<bool>("waitPopupOpen", false);
    const float delay = TryGetParameterValue<float>("delay", 0.0f);
    if (waitPopupOpen) {
        Engine::Debug::Log("Waiting a popup to Open");
        // This wait has no time limit. The manager is looked up again on each pass, since it may
        // become ready while the step is waiting.
        while (!UI() || !UI()->AnyPopupActive())
            co_yield nullptr;
    }
    // Taken after the popup has opened, so the delay counts from that moment and not from the
    // start of the step.
    const float start = GameTime();
    Engine::Debug::Log("Waiting to close popup");
    while (Waiting(start, delay))
        co_yield nullptr;
    // Checked again after the delay, because the popup may have been closed meanwhile. Finding
    // none is logged and does not fail the step.
    if (auto* ui = UI(); ui && ui->AnyPopupActive()) {
        Engine::Debug::Log("Closing popups");
        ui->CloseAllPopups();
    } else {
        Engine::Debug::LogError("No popup to close");
    }
}

Engine::Routine AutoExtendChallengeSubTask::UpdateAuto()
{
    if (auto* constructor = RunningConstructor())
        constructor->AddTime();
    co_yield nullptr;
}

Engine::Routine AutoSetUserProfile::UpdateAuto()
{
    if (auto* commands = Commands())
        commands->CreateProfile("AutoTest", PlayerData::UserGender::MALE, 18, PlayerData::UserAvatar::AVATAR_C, nullptr,
                                nullptr);
    co_yield nullptr;
}

Engine::Routine AutoTapAnimableObjSubTask::UpdateAuto()
{
    const float delay = TryGetParameterValue<float>("delay", 0.0f);
    const std::string id = GetParameterValue<std::string>("id");
    const float start = GameTime();
    while (Waiting(start, delay))
        co_yield nullptr;
    // Fetched after the delay, so no manager pointer is held across the frames of the wait. A
    // missing manager is logged, while an unknown id ends the step silently.
    auto* manager = TaskTriggers::GameTaskTriggersManager::GetInstance();
    if (!manager) {
        Engine::Debug::LogErrorFormat("No animable component {0}: the task triggers are not running", id);
        co_return;
    }
    if (auto* component = manager->GetAnimableComponent(id)) {
        Engine::Debug::LogFormat("Tap object {0}", id);
        component->OnTap();
    }
}

Engine::Routine AutoWinChallengeSubTask::UpdateAuto()
{
    const float delay = TryGetParameterValue<float>("delay", 0.0f);
    const float start = GameTime();
    Engine::Debug::Log("Waiting to win challenge");
    while (Waiting(start, delay))
        co_yield nullptr;
    Engine::Debug::Log("Winning challenge");
    // Looked up once the delay is over: outside the gameplay state there is no constructor by
    // then, and the step ends without effect.
    if (auto* constructor = RunningConstructor())
        constructor->CompleteModel();
}

// Overrides Update rather than UpdateAuto, so it does not pass through AutoEnabled; otherwise it
// could not switch the flag on while it is off.
Engine::Routine SetAutoTasksEnableSubTask::Update()
{
    const bool enable = TryGetParameterValue<bool>("enable", true);
    if (GameServices::cheatTool)
        GameServices::cheatTool->SetAutoTutorial(enable);
    co_yield nullptr;
}

} // namespace Game::Tasks::Auto
