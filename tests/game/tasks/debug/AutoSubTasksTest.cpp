/*
 * Checks the subtasks that play the game by themselves: winning, buying currency, closing popups,
 * extending a challenge, making a profile and tapping objects. A test sets the state it needs,
 * runs a task from the script by name and steps frames until it ends; the effect is then read from
 * the journal, the log, the recorded commands or a click count. The autoTutorial flag and the
 * debug setting can switch such steps off, so the fixture turns the flag on before each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/tasks/triggers/BaseAnimableComponent.h"
#include "game/tasks/triggers/GameTaskTriggersManager.h"
#include "server/commands/CommandsManager.h"
#include "tests/game/tasks/support/GameFixture.h"

using namespace Game::Tasks::Testing;

namespace {

// The parameters of Buy and Close have defaults, so a test passes just the values it is about.
// TapNoId leaves out the id on purpose.
constexpr const char* kTasks = R"(
    task Win { group consecutive {
        Game.Tasks.Auto.AutoWinChallengeSubTask(delay: 0.5);
        Corvane.Tasks.Subtasks.Misc.WaitFramesSubTask(frames: 1); } }
    task Buy { params { int hc = 0; int sc = 0; float wait = 0; } group consecutive {
        Game.Tasks.Auto.AutoBuyCurrencySubTask(hc: hc, sc: sc, wait: wait); } }
    task Close { params { bool waitOpen = false; float delay = 0; } group consecutive {
        Game.Tasks.Auto.AutoClosePopupSubTask(waitPopupOpen: waitOpen, delay: delay); } }
    task Extend { group consecutive { Game.Tasks.Auto.AutoExtendChallengeSubTask(); } }
    task Profile { group consecutive { Game.Tasks.Auto.AutoSetUserProfile(); } }
    task Tap { params { string id; } group consecutive { Game.Tasks.Auto.AutoTapAnimableObjSubTask(id: id); } }
    task TapNoId { group consecutive { Game.Tasks.Auto.AutoTapAnimableObjSubTask(delay: 0); } }
    task EnableAuto { group consecutive { Game.Tasks.Auto.SetAutoTasksEnableSubTask(); } }
    task DisableAuto { group consecutive { Game.Tasks.Auto.SetAutoTasksEnableSubTask(enable: false); } }
)";

// Records the commands the automation sends instead of reaching a server.
class RecordingCommands : public Game::Api::Commands::CommandsManager
{
public:
    // Left empty so that the base class does not run its own initialization in a test.
    void Initialize() override {}
    void AddFunds(const std::string& type, int quantity) override
    {
        sent.push_back("AddFunds " + type + " " + std::to_string(quantity));
    }
    void CreateProfile(const std::string& name, Game::PlayerData::UserGender gender, int age,
                       Game::PlayerData::UserAvatar avatar, Game::Api::Commands::ValidationCallback v,
                       Game::Api::Commands::VoidCallback s) override
    {
        // Enums are written as numbers. The suffix appears if either callback is set, so comparing
        // the text also proves that neither was passed.
        sent.push_back("CreateProfile " + name + " " + std::to_string(static_cast<int>(gender)) + " " +
                       std::to_string(age) + " " + std::to_string(static_cast<int>(avatar)) +
                       (v || s ? " with callbacks" : ""));
    }
    std::vector<std::string> sent;
};

class AutoSubTasksTest : public GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Load(kTasks);
        commands = Engine::SceneObject::Create("Commands")->AddComponent<RecordingCommands>();
        cheat->autoTutorial = true;
    }
    // Frames until the task ended (at most 600).
    int FramesToEnd(const TaskStatusPtr& status)
    {
        // A task that ended inside Run gives 0. The limit of 600 frames is 10 s at 1/60 s, so a
        // task that hangs fails the check after the loop and does not block the run.
        int frames = 0;
        for (; status->Running() && frames < 600; ++frames)
            Step();
        EXPECT_FALSE(status->Running());
        return frames;
    }
    RecordingCommands* commands = nullptr;
};

TEST_F(AutoSubTasksTest, ReleaseBuildsDropTheStepsAndDebugBuildsWithoutTheFlagSpendOneFrame)
{
    logic->state = Game::Tasks::GameState::GamePlay;
    // Debug build, flag on: the delay is waited, then the model is completed.
    int active = FramesToEnd(Run("Win"));
    EXPECT_EQ(journal.Text(), "CompleteModel");
    EXPECT_TRUE(log().Contains("Waiting to win challenge"));
    EXPECT_TRUE(log().Contains("Winning challenge"));
    // The delay of 0.5 s is 30 frames at 1/60 s.
    EXPECT_GE(active, 30);

    // Flag off: one frame on the step, one on the wait that follows.
    journal.calls.clear();
    cheat->autoTutorial = false;
    EXPECT_EQ(FramesToEnd(Run("Win")), 2);
    EXPECT_TRUE(journal.calls.empty());

    // A release build reads the task as if the line were absent: only the frame wait is left.
    Engine::Application::SetDebugBuild(false);
    // The cache is emptied and the script loaded again after the switch, since the tasks read in
    // the debug build still hold the step. The flag goes back on to show that the build, not the
    // flag, removes it.
    Corvane::Tasks::TaskFactory::Instance().ClearCache();
    Load(kTasks);
    cheat->autoTutorial = true;
    EXPECT_EQ(FramesToEnd(Run("Win")), 1);
    EXPECT_TRUE(journal.calls.empty());
}

TEST_F(AutoSubTasksTest, BuyCurrencySendsTheFundsAndWaitsAfterEach)
{
    // 10 gems, no coins, 1 s: one command, then about a second and a frame (frames of 1/60 s).
    TaskRecord record;
    record.Set("hc", 10);
    record.Set("wait", 1.0f);
    int frames = FramesToEnd(Run("Buy", record));
    EXPECT_EQ(commands->sent, (std::vector<std::string>{"AddFunds gems 10"}));
    EXPECT_GE(frames, 60);
    EXPECT_LE(frames, 63);

    commands->sent.clear();
    // The record still has hc at 10, so both currencies are bought, gems first. Each purchase is
    // followed by its own 0.5 s wait, 30 + 30 = 60 frames in all.
    record.Set("sc", 5);
    record.Set("wait", 0.5f);
    frames = FramesToEnd(Run("Buy", record));
    EXPECT_EQ(commands->sent, (std::vector<std::string>{"AddFunds gems 10", "AddFunds coins 5"}));
    EXPECT_GE(frames, 60);

    // Nothing to buy: nothing sent, one frame.
    commands->sent.clear();
    EXPECT_EQ(FramesToEnd(Run("Buy")), 1);
    EXPECT_TRUE(commands->sent.empty());
}

TEST_F(AutoSubTasksTest, ExtendWinAndProfileActOnlyWhereTheyCan)
{
    // Not in the gameplay state: the constructor is not reached.
    logic->state = Game::Tasks::GameState::Main;
    FramesToEnd(Run("Extend"));
    FramesToEnd(Run("Win"));
    EXPECT_TRUE(journal.calls.empty());
    logic->state = Game::Tasks::GameState::GamePlay;
    EXPECT_EQ(FramesToEnd(Run("Extend")), 1);
    EXPECT_EQ(journal.Text(), "AddTime");

    // At once: the task engine steps it in the frame it starts.
    EXPECT_LE(FramesToEnd(Run("Profile")), 1);
    // The recorded text is the name, gender 0, age 18 and avatar 2.
    EXPECT_EQ(commands->sent, (std::vector<std::string>{"CreateProfile AutoTest 0 18 2"}));
}

TEST_F(AutoSubTasksTest, ClosePopupWithNothingOpenLogsAnErrorAndEnds)
{
    TaskRecord record;
    record.Set("delay", 0.25f);
    int frames = FramesToEnd(Run("Close", record));
    // 0.25 s is 15 frames, so the delay is waited out even though there is nothing to close.
    EXPECT_GE(frames, 15);
    EXPECT_TRUE(log().Contains("Waiting to close popup"));
    EXPECT_NE(Errors().find("No popup to close"), std::string::npos) << Errors();
    EXPECT_FALSE(log().Contains("Closing popups"));
}

TEST_F(AutoSubTasksTest, TapPressesTheRegisteredObjectsButton)
{
    Engine::SceneObject::Create("Triggers")->AddComponent<Game::TaskTriggers::GameTaskTriggersManager>();
    auto* object = Engine::SceneObject::Create("island1-stage2");
    int clicks = 0;
    // The button sits on the same object as the animable component, which is where the tap has to
    // find it. No id is set on the component, so the object's name serves as one.
    object->AddComponent<Engine::UI::Button>()->onClick.Add([&clicks] { ++clicks; });
    object->AddComponent<Game::TaskTriggers::BaseAnimableComponent>();
    // Gives the component a frame to register with the triggers manager before an id is looked up.
    Step();

    TaskRecord record;
    record.Set("id", std::string("island1-stage2"));
    FramesToEnd(Run("Tap", record));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log().Contains("Tap object island1-stage2"));

    // An id nothing registered: the lookup's error, no tap.
    record.Set("id", std::string("island9-stage9"));
    FramesToEnd(Run("Tap", record));
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(Errors().find("Animable Component ID island9-stage9 missing"), std::string::npos) << Errors();

    // The id is required.
    auto status = Run("TapNoId");
    // The missing id must end the task as failed and not leave it running.
    FramesToEnd(status);
    EXPECT_FALSE(status->Succeeded());
}

TEST_F(AutoSubTasksTest, SetAutoTasksEnableSwitchesTheFlagInEveryBuild)
{
    // As in the release test above, the build is switched first and the script read again
    // afterwards. This step has to survive that reading, or the flag would stay as it was.
    Engine::Application::SetDebugBuild(false);
    Corvane::Tasks::TaskFactory::Instance().ClearCache();
    Load(kTasks);
    cheat->autoTutorial = false;
    // The script passes no argument here, so enable takes its default of true.
    EXPECT_LE(FramesToEnd(Run("EnableAuto")), 1);
    EXPECT_TRUE(cheat->autoTutorial);
    FramesToEnd(Run("DisableAuto"));
    EXPECT_FALSE(cheat->autoTutorial);
}

} // namespace
