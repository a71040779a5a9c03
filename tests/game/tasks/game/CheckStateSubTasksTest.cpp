/*
 * Checks the sub-tasks that compare the player model with expected values, and those that copy
 * such values into task parameters. Each test fills a sample player, installs a recording service
 * and runs a script. A check that fails is not reported at once: it waits, evaluates a second
 * time, and only then fails the task and shows one message. Tests therefore change the wallet
 * between the two evaluations to tell which one the outcome and the report come from.
 */
#include <gtest/gtest.h>

#include "player/facades/PlayerFacade.h"
#include "player/model/Player.h"
#include "player/model/PlayerWallet.h"
#include "tasks/engine/subtasks/CheckStateAbstractSubTask.h"
#include "tests/game/tasks/support/GameFixture.h"

using namespace Game::Tasks::Testing;

namespace {

// In Currency, -1 means a value is not checked, so running it without parameters passes. In Level
// the default maxXp is the largest int, which leaves the range open at the top. LevelOnly omits xp
// altogether, which differs from passing -1.
constexpr const char* kTasks = R"(
    task Currency { params { int sc = -1; int hc = -1; int minSc = -1; int maxSc = -1; } group consecutive {
        Game.Tasks.CheckState.CheckCurrencySubTask(sc: sc, hc: hc, minSc: minSc, maxSc: maxSc); } }
    task Level { params { int level = 0; int xp = 0; int minXp = 0; int maxXp = 2147483647; } group consecutive {
        Game.Tasks.CheckState.CheckUserLevelSubTask(level: level, xp: xp, minXp: minXp, maxXp: maxXp); } }
    task LevelOnly { group consecutive { Game.Tasks.CheckState.CheckUserLevelSubTask(level: 3); } }
    task Capsules { params { int inactive = -1; int active = -1; int completed = -1; } group consecutive {
        Game.Tasks.CheckState.CheckCapsuleStateSubTask(inactive: inactive, active: active, completed: completed); } }
    task Map { params { string stage; string state; } group consecutive {
        Game.Tasks.CheckState.CheckMapSubTask(stageId: stage, stageState: state); } }
    task Read { params { int sc; int hc; int cost = -5; string stage = "island1-stage3"; } group consecutive {
        Game.Tasks.CheckState.GetCurrencyStateSubTask(sc: sc, hc: hc);
        Game.Tasks.CheckState.GetStageCostSubTask(stageId: stage, scCost: cost); } }
)";

// Stands in for the host of the checks: it decides whether they are skipped and records messages
// instead of displaying them.
class Services : public Corvane::Tasks::ICheckStateServices
{
public:
    bool skip = false;
    std::vector<std::string> shown;
    bool SkipCheckStates() const override { return skip; }
    void ShowMessage(const std::string& title, const std::string& message,
                     const std::vector<std::pair<std::string, std::string>>& replace) override
    {
        // Flattens a message into one line, keeping the order of the replacements, for example
        // "ERROR CHECK_STATE_FAIL current=... expected=... checkType=...". Tests compare this text
        // literally.
        std::string text = title + " " + message;
        for (const auto& [key, value] : replace)
            text += " " + key + "=" + value;
        shown.push_back(text);
    }
};

class CheckStateSubTasksTest : public GameFixture
{
protected:
    // The fixture keeps its own handle to the services, so a test can set skip or read shown while
    // the checks use the same object.
    void SetUp() override
    {
        GameFixture::SetUp();
        FillPlayer(SampleWorld());
        Load(kTasks);
        services = std::make_shared<Services>();
        Corvane::Tasks::AbstractMelkoCheckStateSubTask::SetServices(services);
    }
    void TearDown() override
    {
        // The services are held statically by the sub-task class, so they are removed here to keep
        // this test's recorder from reaching the next one.
        Corvane::Tasks::AbstractMelkoCheckStateSubTask::SetServices(nullptr);
        GameFixture::TearDown();
    }
    // Runs until the task ends (at most 10 s of frames); true when it succeeded.
    bool Passes(const std::string& task, const TaskRecord& record = {})
    {
        auto status = Run(task, record);
        // A failing check needs more than 2 s because of its retry, so a few frames would not do.
        // Reaching the limit is recorded as a test failure and also returns false.
        for (int frames = 0; status->Running() && frames < 600; ++frames)
            Step();
        EXPECT_FALSE(status->Running()) << task;
        return status->Succeeded();
    }
    std::shared_ptr<Services> services;
};

// The sample player: 500 coins, 20 gems, level 3 with 40 experience points.
TEST_F(CheckStateSubTasksTest, AssertionsAgainstThePlayer)
{
    struct Case
    {
        const char* task;
        TaskRecord record;
        bool passes;
    };
    // With 500 coins and 40 experience points the rows pin down the bounds. maxSc is inclusive, as
    // 500 passes with a maximum of 500. maxXp is exclusive: 40 points pass below 41 but fail with
    // a maximum of 40, while minXp 40 accepts them. An xp of -1 turns off the exact comparison and
    // leaves the range to decide.
    const Case cases[] = {
        {"Currency", {{"sc", 500}, {"hc", 20}}, true},
        {"Currency", {{"sc", 499}}, false},
        {"Currency", {{"maxSc", 100}}, false},
        {"Currency", {{"minSc", 600}}, false},
        {"Currency", {{"minSc", 100}, {"maxSc", 500}}, true},
        {"Currency", {}, true},
        {"Level", {{"level", 3}, {"xp", 40}}, true},
        {"Level", {{"level", 3}, {"xp", -1}}, true},
        {"LevelOnly", {}, false}, // a missing xp means exactly 0
        {"Level", {{"xp", -1}, {"minXp", 40}, {"maxXp", 41}}, true},
        {"Level", {{"xp", -1}, {"minXp", 0}, {"maxXp", 40}}, false},
        {"Map", {{"stage", "island1-stage2"}, {"state", "activated"}}, true},
        {"Map", {{"stage", "island1-stage2"}, {"state", "Completed"}}, false},
        {"Map", {{"stage", "nowhere"}, {"state", "Completed"}}, false},
        {"Map", {{"stage", ""}, {"state", "Completed"}}, true},
    };
    for (const auto& c : cases) {
        // All rows share one recorder, so it is emptied before each. A failing row must leave one
        // message even though its check was evaluated twice.
        services->shown.clear();
        EXPECT_EQ(Passes(c.task, c.record), c.passes) << c.task << " " << testing::PrintToString(c.passes);
        EXPECT_EQ(services->shown.size(), c.passes ? 0u : 1u) << c.task;
    }
}

// The client's model drifts from what the server sent: the check reports both states.
TEST_F(CheckStateSubTasksTest, PlantedMismatchIsReportedAfterTheRetry)
{
    Game::Facades::PlayerFacade::Instance().GetWallet()->Coins(480);
    auto status = Run("Currency", {{"sc", 500}, {"hc", 20}});
    // After 2 s the retry is still pending and nothing has been shown; 1.5 s more, 3.5 s in total,
    // takes the task past it.
    StepSeconds(2.0f);
    EXPECT_TRUE(status->Running()) << "waits for the retry";
    EXPECT_TRUE(services->shown.empty());
    StepSeconds(1.5f);
    EXPECT_FALSE(status->Running());
    EXPECT_FALSE(status->Succeeded());
    ASSERT_EQ(services->shown.size(), 1u);
    // The expected part lists the unchecked bounds as -1 too. The "(sc)" at the end names the
    // value that differed: 480 against 500, while the gems matched at 20.
    EXPECT_EQ(services->shown[0],
              "ERROR CHECK_STATE_FAIL current=sc: 480 - hc: 20 expected=sc: 500 - hc: 20 - minSc: -1 - maxSc: -1 "
              "checkType=CheckCurrency (sc)");

    // Mended before the retry: passes silently.
    services->shown.clear();
    status = Run("Currency", {{"sc", 500}});
    // This frame lets the first evaluation see 480. The retry reads the wallet again, finds 500
    // and passes.
    Step();
    Game::Facades::PlayerFacade::Instance().GetWallet()->Coins(500);
    StepSeconds(3.5f);
    EXPECT_TRUE(status->Succeeded());
    EXPECT_TRUE(services->shown.empty());
}

TEST_F(CheckStateSubTasksTest, AReportAfterAFailedRetryShowsTheFirstEvaluation)
{
    auto wallet = Game::Facades::PlayerFacade::Instance().GetWallet();
    wallet->Coins(480);
    auto status = Run("Currency", {{"sc", 500}});
    // One second in, the first evaluation is done and the retry still lies ahead, so the change to
    // 470 falls between them.
    StepSeconds(1.0f);
    wallet->Coins(470); // still wrong at the retry
    StepSeconds(2.5f);
    ASSERT_TRUE(status->Failed());
    ASSERT_EQ(services->shown.size(), 1u);
    EXPECT_NE(services->shown[0].find("current=sc: 480 - hc: 20 "), std::string::npos) << services->shown[0];
    EXPECT_TRUE(log().Contains("Expected: sc: 500 - hc: -1 - minSc: -1 - maxSc: -1\nCurrent: sc: 480 - hc: 20"))
        << Engine::Testing::Dump(log());

    // The next run of the same task reports its own first evaluation.
    services->shown.clear();
    // This run starts at 470 and drops to 460 before its retry. Seeing 480 would mean the texts of
    // the previous run were kept, and 460 that the retry had replaced them.
    status = Run("Currency", {{"sc", 500}});
    StepSeconds(1.0f);
    wallet->Coins(460);
    StepSeconds(2.5f);
    ASSERT_EQ(services->shown.size(), 1u);
    EXPECT_NE(services->shown[0].find("current=sc: 470 - hc: 20 "), std::string::npos) << services->shown[0];
}

TEST_F(CheckStateSubTasksTest, SkippedChecksReadNothing)
{
    // Expecting 1 coin would fail against the sample's 500, so success here can only come from the
    // skip.
    services->skip = true;
    EXPECT_TRUE(Passes("Currency", {{"sc", 1}}));
    EXPECT_TRUE(services->shown.empty());
}

TEST_F(CheckStateSubTasksTest, ValueReaders)
{
    auto status = Run("Read");
    // The two readers run one after the other, hence the two frames before the results are read.
    Step(2);
    EXPECT_TRUE(status->Succeeded());
    EXPECT_EQ(Param(status, "sc").As<int>(), 500);
    EXPECT_EQ(Param(status, "hc").As<int>(), 20);
    EXPECT_EQ(Param(status, "cost").As<int>(), 300);
    // An unknown stage writes nothing.
    status = Run("Read", {{"stage", "nowhere"}});
    Step(2);
    // The default of -5 is no plausible price, so finding it again shows that the parameter was
    // not touched.
    EXPECT_EQ(Param(status, "cost").As<int>(), -5);
}

} // namespace

namespace {

// The coins move between the first evaluation and the retry, and stay wrong: the report shows what the first
// evaluation found, and a second run of the same task builds its texts anew.
TEST_F(CheckStateSubTasksTest, AFailedRetryReportsTheFirstEvaluationsTexts)
{
    Game::Facades::PlayerFacade::Instance().GetWallet()->Coins(480);
    auto status = Run("Currency", {{"sc", 500}});
    Step();
    // The wallet moves towards the expected 500 but stays wrong, so the retry fails as well and
    // the report must still say 480.
    Game::Facades::PlayerFacade::Instance().GetWallet()->Coins(490);
    StepSeconds(3.5f);
    EXPECT_FALSE(status->Running());
    EXPECT_FALSE(status->Succeeded());
    ASSERT_EQ(services->shown.size(), 1u);
    EXPECT_NE(services->shown[0].find("current=sc: 480 - hc: 20 "), std::string::npos) << services->shown[0];

    services->shown.clear();
    status = Run("Currency", {{"sc", 500}});
    // The wallet is not touched during this run, so both evaluations see 490, and a leftover 480
    // would stand out.
    StepSeconds(3.5f);
    ASSERT_EQ(services->shown.size(), 1u);
    EXPECT_NE(services->shown[0].find("current=sc: 490 - hc: 20 "), std::string::npos) << services->shown[0];
}

} // namespace
