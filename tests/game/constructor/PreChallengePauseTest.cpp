// A pre-challenge task that pauses the game before it starts, and the level's own settings.
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/constructor/LevelData.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "tests/game/constructor/ConstructorTest.h"

using namespace ConstructorTests;
using Game::GameData::ChallengeDefinition;
using Game::Logic::Gameplay::Constructor::LevelData;
using Game::Logic::Gameplay::GameRules::CorrectVoxelsRule;
using Game::Logic::Gameplay::GameRules::RuleType;

namespace {

std::shared_ptr<TestChallenge> Challenge()
{
    return std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{
        std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN)});
}

} // namespace

TEST_F(ConstructorTest, APreChallengePauseHoldsTheStartUntilTheTaskResumes)
{
    auto model = MakeBlueprint("two", 2, 1, 1, {"FF0000"}, {{0, 0, 0, 0}, {1, 0, 0, 0}});
    // Build loads the level without starting it, which leaves room for the pause to land before
    // StartGame.
    GameVoxelConstructor* c = rig.Build(model, Challenge());
    // Waits for loading, but for 100 frames at most, so a level that never becomes ready fails at
    // the next check and does not hang the run.
    for (int i = 0; i < 100 && !c->ReadyToStartPlaying(); ++i)
        rig.Step();
    ASSERT_TRUE(c->ReadyToStartPlaying());
    // The task's "paused" arrives before the start.
    c->StopGame();
    EXPECT_EQ(rig.State(), GameplayState::Paused);
    rig.StartGame();
    // A few frames pass so that a start taking effect late would also be caught.
    rig.Step(3);
    EXPECT_EQ(rig.State(), GameplayState::Paused) << "the start leaves a paused attempt alone";
    // Its "playing" resumes straight into play.
    c->ResumeGame();
    // No second StartGame is needed: ResumeGame alone takes the attempt from Paused to Playing.
    rig.Step(2);
    EXPECT_EQ(rig.State(), GameplayState::Playing);
}

TEST_F(ConstructorTest, ThePackagedLevelCarriesItsSettingsWithTheirDefaults)
{
    auto model = MakeBlueprint("one", 1, 1, 1, {"FF0000"}, {{0, 0, 0, 0}});
    GameVoxelConstructor* c = rig.Build(model, Challenge());
    // The settings sit on the constructor's own object. The test sets none of them, so the values
    // below are the ones the level comes with.
    auto* level = c->gameObject().GetComponent<LevelData>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->BlueprintId, 0);
    EXPECT_TRUE(level->StartFromFloor);
    EXPECT_EQ(level->StartingLevlY, 0);
    EXPECT_FLOAT_EQ(level->LimitTime, 120.0f);
    EXPECT_EQ(level->CorrectVoxelsPercent, 100);
}
