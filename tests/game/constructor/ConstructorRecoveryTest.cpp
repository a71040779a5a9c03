// A game without removing (the tutorial's rules) stays winnable after a voxel in a wrong colour.
#include <gtest/gtest.h>

#include "game/constructor/GameVoxelConstructor.h"
#include "game/constructor/menu/VoxelColorItem.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/voxels/VoxelController.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "player/challenges/DisableBombRule.h"
#include "player/challenges/DisableCancelRule.h"
#include "player/challenges/DisableDeleteVoxelRule.h"
#include "tests/game/constructor/ConstructorTest.h"

namespace ConstructorTests {
namespace {

using namespace Game::Logic::Gameplay::GameRules;
using Game::GameData::ChallengeDefinition;

TEST_F(ConstructorTest, AWrongVoxelInAGameWithoutRemovingComesOffAndTheGameIsStillWon)
{
    // The tutorial's rules: no bomb, no cancel, no removing; each colour's stock is what the model needs.
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{
        std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN), std::make_shared<DisableBombRule>(),
        std::make_shared<DisableCancelRule>(), std::make_shared<DisableDeleteVoxelRule>()});
    GameVoxelConstructor* c = Play(
        MakeBlueprint("small", 2, 2, 1, {"FF0000", "0000FF"}, {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 1}}), challenge);
    ASSERT_EQ(rig.State(), GameplayState::Playing);
    ASSERT_EQ(rig.Item("0000FF")->CurrentStock(), 1);

    // The only blue voxel, placed where a red one belongs.
    rig.SelectColor("0000FF");
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    ASSERT_FALSE(rig.At({0, 0, 0})->IsCorrect());
    EXPECT_EQ(rig.Item("0000FF")->CurrentStock(), 0);

    // Held: it comes off and its stock returns.
    rig.Hold(rig.At({0, 0, 0}));
    rig.StepSeconds(0.5f);
    EXPECT_FALSE(rig.At({0, 0, 0})->IsVisible());
    EXPECT_EQ(c->GameStateData()->CurrentIncorrectVoxels, 0);
    EXPECT_EQ(rig.Item("0000FF")->CurrentStock(), 1);

    // A right voxel stays: removing is still off for those.
    rig.SelectColor("FF0000");
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    rig.Hold(rig.At({0, 0, 0}));
    rig.StepSeconds(0.5f);
    EXPECT_TRUE(rig.At({0, 0, 0})->IsVisible());

    ASSERT_TRUE(rig.PlaceAt({1, 0, 0}));
    // Red ran out and blue is in hand.
    rig.StepSeconds(0.4f);
    EXPECT_EQ(c->selectedColor, "0000FF");
    ASSERT_TRUE(rig.PlaceAt({0, 1, 0}));
    rig.Step(2);
    EXPECT_EQ(rig.State(), GameplayState::Won);
    EXPECT_EQ(challenge->completions, std::vector<bool>{true});
}

} // namespace
} // namespace ConstructorTests
