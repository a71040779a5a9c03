/*
 * Tests the command manager used in debug builds, which asks a state checker to verify the result
 * of a command. The fixture turns on the debug build and registers a checker that only writes down
 * each request, so a test can see which checks ran and when. For a successful command the check
 * comes before the caller's callback; a rejected command gets none.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "foundation/core/RoutineRunner.h"
#include "server/commands/ClientServices.h"
#include "server/commands/DebugCommandsManager.h"
#include "tests/server/ServerFixture.h"

namespace ServerTests {
namespace {

using namespace Game::Api::Commands;

// Records the checks the debug manager asks for.
class RecordingChecker : public IStateChecker
{
public:
    // An empty state is enough, because the checks below ignore the state they are given.
    CheckingState CurrentState() override
    {
        ++snapshots;
        return {};
    }
    void CheckActivateStage(const CheckingState&, const std::string& id) override { calls.push_back("stage " + id); }
    void CheckActivateSpot(const CheckingState&, const std::string& id) override { calls.push_back("spot " + id); }
    void CheckExtendChallengeTime(const CheckingState&, const Game::Logic::Gameplay::GameRules::TimeExtension&) override
    {
        calls.push_back("extend");
    }
    void CheckSellModel(const CheckingState&, const std::string& id) override { calls.push_back("sell " + id); }
    void CheckCollectCapsule(const CheckingState&, const EffectList&) override { calls.push_back("capsule"); }
    void CheckPlaceModel(const CheckingState&, const EffectList&) override { calls.push_back("place"); }
    void CheckCompleteStage(const CheckingState&, const EffectList&, const std::string& id) override
    {
        calls.push_back("complete " + id);
    }
    void CheckEffectsResult(const CheckingState&, const EffectList&) override { calls.push_back("effects"); }
    void CheckVoxelStock(int, int) override { calls.push_back("stock"); }
    void CheckRemainingTime(const Game::Logic::Gameplay::GameplayData&) override { calls.push_back("time"); }
    int snapshots = 0;
    // Kept in order of arrival, with the id where the check has one, so a test can compare the
    // exact sequence.
    std::vector<std::string> calls;
};

class DebugManagerTest : public ServerFixture
{
protected:
    // Makes Commands().Manager() a DebugCommandsManager, which the first test asserts.
    bool DebugBuild() const override { return true; }
    void SetUp() override
    {
        // The base set-up goes first, so the recording checker is the last one registered.
        ServerFixture::SetUp();
        checker = std::make_shared<RecordingChecker>();
        ClientServices::SetStateChecker(checker);
    }
    // Shared with ClientServices, so the test reads the same record the manager writes to.
    std::shared_ptr<RecordingChecker> checker;
};

TEST_F(DebugManagerTest, ChecksRunAfterSuccessAndBeforeTheCallersCallback)
{
    // The pointer cast gives null for another manager type, which would make the rest of the test
    // meaningless.
    ASSERT_NE(dynamic_cast<DebugCommandsManager*>(&Commands().Manager()), nullptr);
    SignUpAndLoad();
    std::vector<std::string> order;
    bool done = false;
    Commands().CompleteStage("island1-stage1", [&](const EffectList&) {
        // Copied inside the callback to freeze what had been recorded by then; a check that ran
        // afterwards would leave this empty.
        order = checker->calls;
        done = true;
    });
    ASSERT_TRUE(StepUntil([&] { return done; }));
    // Nothing was cleared beforehand, so the single entry also shows that signing up and loading
    // ran no checks.
    EXPECT_EQ(order, std::vector<std::string>{"complete island1-stage1"});

    // A rejected command takes its snapshot but runs no check.
    checker->calls.clear();
    Commands().ActivateStage("island1-stage3", nullptr, nullptr);
    Settle(5);
    EXPECT_TRUE(checker->calls.empty());
}

TEST_F(DebugManagerTest, WaitBlockerFollowsTheCommandsFlag)
{
    SignUpAndLoad();
    Game::Facades::PlayerFacade::Instance().RemoveNextRandomChallenge();
    Commands().CompleteChallenge(false, 5, nullptr);
    // Read before any frame runs: the first argument alone decides whether the blocker appears,
    // and it does so within the call.
    EXPECT_EQ(popups->blockers, 0);
    // Finishes the first command, so the blocker count below belongs to the second one alone.
    Settle(20);
    Commands().CompleteChallenge(true, 5, nullptr);
    EXPECT_EQ(popups->blockers, 1);
    Settle(20);
    EXPECT_EQ(popups->blockers, 0);
    // Both commands had their effects checked, so the flag changes the blocker and not the
    // checking.
    EXPECT_EQ(std::count(checker->calls.begin(), checker->calls.end(), "effects"), 2);
}

} // namespace
} // namespace ServerTests
