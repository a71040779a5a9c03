/*
 * Tests the map, capsule, gameplay and player sub-tasks by running scripts against a sample player
 * and fake game logic. Calls made to the game are recorded in a journal, and tests compare its
 * text or size. The waiting sub-tasks are started first; the test then changes the stage, the
 * capsule slot or the logic and steps a frame so that they can notice. Stages and capsules are
 * changed through the same Player singleton that the sub-tasks read.
 */
#include <gtest/gtest.h>

#include "foundation/core/SessionFlags.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerWallet.h"
#include "player/model/Stage.h"
#include "tests/game/tasks/support/GameFixture.h"

using namespace Game::Tasks::Testing;
using Game::PlayerData::CapsuleSlotStatus;

namespace {

// The defaults in Next, "old" and -1, are values the sub-task would not produce, so a test can
// tell a written result from an untouched one.
constexpr const char* kTasks = R"(
    task Scroll { params { float d = 2; } group consecutive {
        Game.Tasks.ScrollMapSubTask(islandNumber: 1, stageNumber: 3, duration: d); } }
    task WaitStage { params { string state; string stage; } group consecutive {
        Game.Tasks.WaitStageChangeStateSubTask(state: state, stageId: stage); } }
    task Next { params { string stage = "old"; bool deactivated; int cost = -1; bool available; } group consecutive {
        Game.Tasks.GetNextStageSubTask(stage: stage, deactivated: deactivated, cost: cost, availableStage: available); } }
    task WaitCapsule { params { string state = "COMPLETED"; } group consecutive {
        Game.Tasks.WaitCapsuleChangeStateSubTask(state: state); } }
    task Tutorial { group consecutive { Game.Tasks.ShowGameplaySubTask(tutorialId: "t1", blueprintId: "zuv"); } }
    task Gameplay { params { string state; } group consecutive {
        Game.Tasks.SetGameplayStateSubTask(state: state);
        Game.Tasks.ShowNextPlatformSubTask(); } }
    task EnterGameplay { group consecutive { Game.Tasks.WaitEnterGameplaySubTask(); } }
    task PostStart { group consecutive { Game.Tasks.WaitMainStateStartPostChallengeActionsSubTask(); } }
    task PostEnd { group consecutive { Game.Tasks.WaitMainStateFinishPostChallengeActionsSubTask(); } }
    task Name { params { string name; } group consecutive { Game.Tasks.GetUserNameSubTask(output: name); } }
    task NameNoOutput { group consecutive { Game.Tasks.GetUserNameSubTask(); } }
    task Flag { group consecutive { Game.Tasks.ClearSessionFlagSubTask(key: "seen"); } }
)";

class MapSubTasksTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The player is filled before each test, so changes to stages, coins and slots start again
        // from the sample.
        FillPlayer(SampleWorld());
        Load(kTasks);
    }
    // The tests use the result without checking it, so the id has to be one that the sample map
    // contains.
    static std::shared_ptr<Game::PlayerData::Stage> Stage(const std::string& id)
    {
        return Game::PlayerData::Player::Instance().Map()->GetStage(id);
    }
    // Gives 0 when the task ended inside Run, which is how a step that takes no frame differs from
    // one that takes one.
    int FramesUntilDone(const TaskStatusPtr& status)
    {
        int frames = 0;
        while (status->Running() && frames < 1000) {
            Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(MapSubTasksTest, ScrollWaitsItsTimeWhateverTheCamera)
{
    // 2 s at 60 frames per second are 120 frames, plus one in which the step ends. A duration of 0
    // therefore still costs one frame.
    EXPECT_NEAR(FramesUntilDone(Run("Scroll")), 121, 1);
    EXPECT_EQ(journal.Text(), "ScrollToStage 1 3 2.0");
    EXPECT_EQ(FramesUntilDone(Run("Scroll", {{"d", 0.0f}})), 1);
    // Outside the map: nothing scrolls, the time still runs.
    logic->state = Game::Tasks::GameState::GamePlay;
    EXPECT_EQ(FramesUntilDone(Run("Scroll", {{"d", 0.0f}})), 1);
    // The two entries come from the runs on the map; the run during gameplay added none.
    EXPECT_EQ(journal.calls.size(), 2u);
}

TEST_F(MapSubTasksTest, StageWaits)
{
    // Already in the state (any case): ends without a frame.
    EXPECT_TRUE(Run("WaitStage", {{"state", "activated"}, {"stage", "island1-stage2"}})->Succeeded());
    // Another stage activated first keeps it waiting; completing this one ends it.
    auto wait = Run("WaitStage", {{"state", "Completed"}, {"stage", "island1-stage2"}});
    // Activating stage 3 differs from the awaited change in both stage and state, so the wait must
    // go on.
    Stage("island1-stage3")->Activate();
    Step();
    EXPECT_TRUE(wait->Running());
    Stage("island1-stage2")->Complete();
    Step();
    EXPECT_TRUE(wait->Succeeded());
    // An unknown stage id: logged, and the step ends.
    auto unknown = Run("WaitStage", {{"state", "Completed"}, {"stage", "island9-stage9"}});
    EXPECT_TRUE(unknown->Succeeded());
    EXPECT_NE(Errors().find("island9-stage9"), std::string::npos);
}

TEST_F(MapSubTasksTest, NextStageIsTheLastPlayableInMapOrder)
{
    auto status = Run("Next");
    EXPECT_EQ(Param(status, "stage").ToString(), "island1-stage3");
    EXPECT_TRUE(Param(status, "deactivated").As<bool>());
    // cost is what the player still lacks, not the price. Stage 3 costs 300: with 500 coins
    // nothing is missing, and with 100 coins 300 - 100 = 200.
    EXPECT_EQ(Param(status, "cost").As<int>(), 0);
    EXPECT_TRUE(Param(status, "available").As<bool>());

    Game::PlayerData::Player::Instance().wallet()->Coins(100);
    EXPECT_EQ(Param(Run("Next"), "cost").As<int>(), 200);

    // Nothing left to play: no stage, and the play-stages flag goes off.
    cheat->playStages = true;
    // With these two completed no playable stage remains. The result then overwrites the default
    // "old" with nothing instead of leaving it.
    Stage("island1-stage2")->State = Game::PlayerData::StageState::Completed;
    Stage("island1-stage3")->State = Game::PlayerData::StageState::Completed;
    auto none = Run("Next");
    EXPECT_EQ(Param(none, "stage").ToString(), "");
    EXPECT_FALSE(Param(none, "available").As<bool>());
    EXPECT_FALSE(cheat->playStages);
}

TEST_F(MapSubTasksTest, CapsuleWaitCountsOnlyLaterChanges)
{
    auto slot = Game::PlayerData::Player::Instance().Capsules()->Capsules().begin()->second;
    // The slot is already COMPLETED before the task starts. If the wait looked at the current
    // state it would end at once, but it needs a change that happens later.
    slot->ChangeStatus(CapsuleSlotStatus::COMPLETED);
    auto wait = Run("WaitCapsule");
    Step(2);
    EXPECT_TRUE(wait->Running());
    // A change to a different status does not end the wait either; only the following move back to
    // COMPLETED does.
    slot->ChangeStatus(CapsuleSlotStatus::ACTIVE);
    Step();
    EXPECT_TRUE(wait->Running());
    slot->ChangeStatus(CapsuleSlotStatus::COMPLETED);
    Step();
    EXPECT_TRUE(wait->Succeeded());
    // The cached task waits again on its next run.
    auto again = Run("WaitCapsule", {{"state", "completed"}});
    Step(2);
    EXPECT_TRUE(again->Running());
    // The slot stays as it is, so this wait would not end by itself and is cancelled explicitly.
    again->Cancel();
}

TEST_F(MapSubTasksTest, GameplayControlAndStateWaits)
{
    Run("Tutorial");
    logic->state = Game::Tasks::GameState::GamePlay;
    // The state is matched in any case: "PAUSED" stops the game and "Playing" resumes it. "won"
    // drives neither, yet the script goes on, so ShowNextPlatform appears three times in the
    // journal.
    Run("Gameplay", {{"state", "PAUSED"}});
    Run("Gameplay", {{"state", "Playing"}});
    Run("Gameplay", {{"state", "won"}});
    EXPECT_EQ(journal.Text(),
              "PlayTutorialLevel t1 zuv 1 StopGame ShowNextPlatform ResumeGame ShowNextPlatform ShowNextPlatform");
    EXPECT_TRUE(log().Contains("Stop game from task"));
    EXPECT_TRUE(log().Contains("Resume game from task"));
    // Outside a challenge there is no constructor to drive.
    logic->state = Game::Tasks::GameState::Main;
    // Both steps of the script find nothing to act on here but still succeed, so a task is not
    // broken by running outside a challenge.
    EXPECT_TRUE(Run("Gameplay", {{"state", "paused"}})->Succeeded());

    // The three waits run side by side, and each is released by its own condition. Setting them
    // one at a time shows that started does not end PostEnd, and that neither flag ends
    // EnterGameplay.
    auto enter = Run("EnterGameplay");
    auto started = Run("PostStart");
    auto finished = Run("PostEnd");
    Step();
    EXPECT_TRUE(enter->Running());
    logic->started = true;
    Step();
    EXPECT_TRUE(started->Succeeded());
    EXPECT_TRUE(finished->Running());
    logic->finished = true;
    Step();
    EXPECT_TRUE(finished->Succeeded());
    logic->state = Game::Tasks::GameState::GamePlay;
    Step();
    EXPECT_TRUE(enter->Succeeded());
}

TEST_F(MapSubTasksTest, PlayerNameAndSessionFlag)
{
    EXPECT_EQ(Param(Run("Name"), "name").ToString(), "Ann");
    // The output parameter is required: without one the step fails instead of dropping the name.
    EXPECT_TRUE(Run("NameNoOutput")->Failed());
    // Once the profile is cleared there is no name, and the output becomes the literal text
    // "[NULL]".
    Game::PlayerData::Player::Instance().UserProfile()->ClearAll();
    EXPECT_EQ(Param(Run("Name"), "name").ToString(), "[NULL]");

    Corvane::Utils::SessionFlags::SetFlag("seen", true);
    Run("Flag");
    // Clearing removes the key itself rather than storing false. Repeating it on an absent key
    // still succeeds.
    EXPECT_FALSE(Corvane::Utils::SessionFlags::Flags().count("seen"));
    EXPECT_TRUE(Run("Flag")->Succeeded());
}

} // namespace
