/*
 * Exercises the cheat helper of a running constructor: revealing voxels one by one, plane by plane
 * or all at once, adding time, and adding and removing its buttons. The models are tiny and listed
 * cell by cell, so the order in which voxels appear can be read from a list of flags. The plane
 * and whole-model cheats are given stepped time before the cells are read, while AddNextVoxel is
 * checked straight after the call.
 */
#include <gtest/gtest.h>

#include "game/constructor/ConstructorHelper.h"
#include "game/constructor/voxels/VoxelController.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "tests/game/constructor/ConstructorTest.h"

using namespace ConstructorTests;
using Game::GameData::ChallengeDefinition;
using Game::Logic::Gameplay::Constructor::ConstructorHelper;
using Game::Logic::Gameplay::GameRules::CorrectVoxelsRule;
using Game::Logic::Gameplay::GameRules::RuleType;

namespace {

std::shared_ptr<TestChallenge> WinChallenge()
{
    return std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{
        std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN)});
}

std::vector<bool> Shown(const ConstructorRig& rig, const std::vector<glm::vec3>& cells)
{
    std::vector<bool> shown;
    // A cell without a voxel is reported as not shown, so the lists can be compared without a null
    // check in the tests.
    for (const auto& cell : cells)
        shown.push_back(rig.At(cell) && rig.At(cell)->IsVisible());
    return shown;
}

} // namespace

TEST_F(ConstructorTest, CheatRevealsOneVoxelAtATimeInScanOrder)
{
    // Two on the ground, one on top of the first.
    auto model = MakeBlueprint("small", 2, 2, 1, {"FF0000", "0000FF"}, {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 1}});
    GameVoxelConstructor* c = Play(model, WinChallenge());
    ConstructorHelper& helper = *c->GetConstructorHelper();
    const std::vector<glm::vec3> cells{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // Limited to the ground layer: both ground voxels, then nothing.
    EXPECT_TRUE(helper.AddNextVoxel(100, 1, 100));
    EXPECT_EQ(Shown(rig, cells), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(helper.AddNextVoxel(100, 1, 100));
    EXPECT_FALSE(helper.AddNextVoxel(100, 1, 100));
    EXPECT_TRUE(helper.AddNextVoxel());
    EXPECT_EQ(Shown(rig, cells), (std::vector<bool>{true, true, true}));
    // A complete model: nothing more to reveal.
    EXPECT_FALSE(helper.AddNextVoxel());
}

TEST_F(ConstructorTest, CheatPlanesGrowFromTheFloorAndCompleteModelWins)
{
    // Ground at x = 1 only; the top row hangs from it, (0,1,0) only from (1,1,0).
    auto model = MakeBlueprint("hang", 3, 2, 1, {"FF0000"}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0}});
    GameVoxelConstructor* c = Play(model, WinChallenge());
    ConstructorHelper& helper = *c->GetConstructorHelper();
    const std::vector<glm::vec3> cells{{1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}};

    // First plane: x < 1; (0,1,0) touches neither the floor nor a shown voxel.
    helper.AddPlaneX();
    // Time must pass before the cells are read, because a plane may need several passes, as the
    // second one does.
    rig.StepSeconds(0.5f);
    EXPECT_EQ(Shown(rig, cells), (std::vector<bool>{false, false, false, false}));
    // Second plane: x < 2; the ground voxel, then (1,1,0) above it, then (0,1,0) on the next pass.
    helper.AddPlaneX();
    rig.StepSeconds(0.5f);
    EXPECT_EQ(Shown(rig, cells), (std::vector<bool>{true, true, true, false}));
    // The bound grows by one with each call: 1 for the first plane, 2 for the second, and 3 is
    // ready for the next, which would reach (2,1,0).
    EXPECT_EQ(helper.lastX, 3);

    helper.CompleteModel();
    rig.StepSeconds(1.0f);
    EXPECT_EQ(Shown(rig, cells), (std::vector<bool>{true, true, true, true}));
    // Revealed voxels count for the win rule as well, so the finished model ends play. Which later
    // state has been reached by now is left open.
    EXPECT_NE(rig.State(), GameplayState::Playing);
}

TEST_F(ConstructorTest, CompleteModelAlsoBuildsAPartThatStandsFree)
{
    // (2,1,0) hangs in the air with nothing under or beside it, as a windmill's sail does.
    auto model = MakeBlueprint("sail", 3, 2, 1, {"FF0000"}, {{0, 0, 0, 0}, {2, 1, 0, 0}});
    GameVoxelConstructor* c = Play(model, WinChallenge());
    // Growing from the floor or from shown neighbours would never reach (2,1,0), so completing the
    // model must not depend on support alone.
    c->GetConstructorHelper()->CompleteModel();
    rig.StepSeconds(1.0f);
    EXPECT_EQ(Shown(rig, {{0, 0, 0}, {2, 1, 0}}), (std::vector<bool>{true, true}));
    EXPECT_NE(rig.State(), GameplayState::Playing);
}

TEST_F(ConstructorTest, CheatAddTimeWithoutLosePopupDoesNothing)
{
    auto model = MakeBlueprint("one", 1, 1, 1, {"FF0000"}, {{0, 0, 0, 0}});
    GameVoxelConstructor* c = Play(model, WinChallenge());
    // No time has run out and no lose popup is open, so the call has nothing to extend and must
    // leave both the state and the counter alone.
    c->GetConstructorHelper()->AddTime();
    rig.Step(2);
    EXPECT_EQ(rig.State(), GameplayState::Playing);
    EXPECT_EQ(c->GameStateData()->TimesAddedExtraTime, 0);
}

TEST_F(ConstructorTest, ConstructorDestroyedMidChallengeTakesItsCheatButtons)
{
    // A reference to the shared hooks, so the assignments below change what the helper calls. The
    // copy is kept to restore them.
    auto& hooks = ConstructorHelper::InstalledHooks();
    const auto saved = hooks;
    int added = 0;
    int removed = 0;
    hooks.addCheatButtons = [&](ConstructorHelper&) { ++added; };
    hooks.removeCheatButtons = [&](ConstructorHelper&) { ++removed; };
    auto model = MakeBlueprint("one", 1, 1, 1, {"FF0000"}, {{0, 0, 0, 0}});
    GameVoxelConstructor* c = Play(model, WinChallenge());
    ASSERT_EQ(added, 1);
    ASSERT_EQ(rig.State(), GameplayState::Playing);
    // Destroys the object in the middle of play, so none of the usual endings gets a chance to
    // remove the buttons.
    Engine::Object::Destroy(&c->gameObject());
    rig.Step(2);
    EXPECT_EQ(removed, 1);
    // The lambdas refer to counters that die with this test, so the old hooks go back before it
    // returns.
    hooks = saved;
}
