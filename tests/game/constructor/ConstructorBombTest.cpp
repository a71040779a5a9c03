/*
 * Drives whole constructor games through the shared rig and checks what is left after the placed
 * voxels are blown away by the player's bomb, by a reset rule or by leaving the game. The tests
 * build a blueprint and a challenge, start with Play, place voxels by cell and trigger the
 * explosion. They read the state twice: right after the trigger, when the voxels are still flying,
 * and again once enough time has been stepped for the explosion to end. Moving a check across such
 * a step changes what it proves, because some values are reset at once and others at the end.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "foundation/scene/TextureChanger.h"
#include "game/constructor/layout/IModelsUsher.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/ui/GameplayScreen.h"
#include "game/constructor/voxels/VoxelController.h"
#include "player/challenges/ChallengeResult.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "player/challenges/TimeLimitResetRule.h"
#include "tests/game/constructor/ConstructorTest.h"

using namespace ConstructorTests;
using Game::GameData::ChallengeDefinition;
using Game::Logic::Gameplay::GameRules::CorrectVoxelsRule;
using Game::Logic::Gameplay::GameRules::RuleType;

namespace {

std::shared_ptr<CorrectVoxelsRule> WinRule()
{
    // With these arguments the win needs the whole model: in the first test play goes on with five
    // of six voxels correct, and ends once all six are.
    return std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN);
}

float Alpha(const std::string& name)
{
    auto material = Game::Utils::TextureChanger::Instance().GetMaterialByColor(name);
    // -1 lies outside the range of an alpha value, so a missing material cannot pass for an opaque
    // one in the checks for 1.0.
    return material ? material->color().a : -1.0f;
}

} // namespace

TEST_F(ConstructorTest, TheBombBlowsThePlacedVoxelsAwayAndTheModelStartsOverFromItsFixedRows)
{
    // Three red voxels fixed on the ground, three blue ones to build above them.
    auto blueprint = MakeBox("box", 3, 2, 1, {"FF0000", "0000FF"}, 1);
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{WinRule()});
    GameVoxelConstructor* c = Play(blueprint, challenge);
    auto* data = c->GameStateData();
    // The fixed row counts as correct from the start, so the stock holds only the rest: 6 voxels
    // in the box minus 3 fixed leaves 3.
    ASSERT_EQ(data->CurrentCorrectVoxels, 3);
    EXPECT_EQ(c->StartingDefaultVoxels(), 3);
    EXPECT_EQ(rig.menu()->GetStockCount(), 3);
    // The fixed row has used up the red voxels, which leaves blue as the colour to select.
    EXPECT_EQ(c->selectedColor, "0000FF");
    ASSERT_TRUE(rig.PlaceAt({0, 1, 0}));
    ASSERT_TRUE(rig.PlaceAt({1, 1, 0}));
    // Red on a cell that should be blue is a deliberate error: 3 fixed and 2 blue make 5 correct,
    // plus 1 incorrect.
    c->SetColorSelected("FF0000");
    ASSERT_TRUE(rig.PlaceAt({2, 1, 0}));
    EXPECT_EQ(data->CurrentCorrectVoxels, 5);
    EXPECT_EQ(data->CurrentIncorrectVoxels, 1);
    rig.Step(2);
    EXPECT_TRUE(rig.screen()->bombButton->interactable());

    // The first bomb asks nothing.
    rig.screen()->OnBombClick();
    EXPECT_TRUE(c->IsExploding());
    EXPECT_EQ(rig.State(), GameplayState::Paused);
    EXPECT_EQ(data->CurrentBombsUsed, 1);
    // A body is given to the voxels that fly. The fixed one must have none, or it would be thrown
    // away too.
    EXPECT_NE(rig.At({0, 1, 0})->GetComponent<Engine::Rigidbody>(), nullptr);
    EXPECT_EQ(rig.At({0, 0, 0})->GetComponent<Engine::Rigidbody>(), nullptr);
    // The stock is back to the totals minus the fixed voxels at once.
    EXPECT_EQ(rig.menu()->GetStockCount(), 3);
    // The colours fade while the voxels fly, fixed ones included.
    rig.StepSeconds(1.2f);
    EXPECT_LT(Alpha("FF0000"), 1.0f);
    EXPECT_TRUE(c->IsExploding());

    // 1.2 s and 1.3 s make 2.5 s in all, by which time the explosion has ended and play has
    // resumed without another call.
    rig.StepSeconds(1.3f);
    EXPECT_FALSE(c->IsExploding());
    EXPECT_EQ(rig.State(), GameplayState::Playing);
    EXPECT_FLOAT_EQ(Alpha("FF0000"), 1.0f);
    EXPECT_FLOAT_EQ(Alpha("node0000FF"), 1.0f);
    EXPECT_EQ(data->ResetCount, 1);
    EXPECT_EQ(data->CurrentCorrectVoxels, 3);
    EXPECT_EQ(data->CurrentIncorrectVoxels, 0);
    // The total keeps errors already made, so the bomb clears the current count of incorrect
    // voxels but not this one.
    EXPECT_EQ(data->TotalErrorsCount, 1);
    // Recounted from the voxels that stayed: the three fixed ones, all outer.
    EXPECT_EQ(data->CurrentCorrectOuterVoxels, 3);
    EXPECT_EQ(data->CurrentCorrectVoxelsPerPlatofrm("default"), 3);
    for (int x = 0; x < 3; ++x) {
        EXPECT_TRUE(rig.At({x, 0, 0})->IsVisible());
        EXPECT_FALSE(rig.At({x, 1, 0})->IsVisible());
        // Includes x = 2, which held the wrong red voxel: a hidden cell must not carry its old
        // error into the next attempt.
        EXPECT_TRUE(rig.At({x, 1, 0})->IsCorrect());
        EXPECT_EQ(rig.At({x, 1, 0})->GetComponent<Engine::Rigidbody>(), nullptr);
    }
    // Building goes on from the fixed rows.
    c->SetColorSelected("0000FF");
    for (int x = 0; x < 3; ++x)
        ASSERT_TRUE(rig.PlaceAt({x, 1, 0}));
    rig.Step(2);
    EXPECT_EQ(rig.State(), GameplayState::Won);
}

TEST_F(ConstructorTest, AfterABombThePlatformCountsFollowTheVoxelsThatStayed)
{
    // A model of two platforms ("00" and "10"), nothing fixed.
    auto blueprint = MakeBox("long", 12, 1, 5, {"FF0000"});
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{WinRule()});
    GameVoxelConstructor* c = Play(blueprint, challenge);
    ASSERT_EQ(c->Usher()->NumWidthPlatforms(), 2);
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    ASSERT_TRUE(rig.PlaceAt({1, 0, 0}));
    auto* data = c->GameStateData();
    EXPECT_EQ(data->CurrentCorrectVoxelsPerPlatofrm("00"), 2);
    EXPECT_EQ(data->CurrentCorrectOuterVoxels, 2);
    rig.screen()->OnBombClick();
    rig.StepSeconds(2.6f);
    ASSERT_EQ(rig.State(), GameplayState::Playing);
    EXPECT_EQ(data->CurrentCorrectVoxels, 0);
    EXPECT_EQ(data->CurrentCorrectVoxelsPerPlatofrm("00"), 0);
    EXPECT_EQ(data->CurrentCorrectOuterVoxels, 0);
    // Nothing is fixed here, so all 60 voxels are back in stock.
    EXPECT_EQ(rig.menu()->GetStockCount(), 60);
}

TEST_F(ConstructorTest, AResetRuleStartsTheModelAndTheClockOverAndStaysInForce)
{
    auto reset = std::make_shared<Game::Logic::Gameplay::GameRules::TimeLimitResetRule>(2.0f, RuleType::Result::RESET);
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{reset, WinRule()});
    GameVoxelConstructor* c = Play(MakeBox("row", 3, 1, 1, {"FF0000"}), challenge);
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    rig.StepSeconds(2.0f);
    // A reset has a state of its own, unlike the player's bomb, which shows as Paused. The clock
    // is already zero while the voxels are still flying.
    EXPECT_EQ(rig.State(), GameplayState::Restarting);
    EXPECT_TRUE(c->IsExploding());
    EXPECT_FLOAT_EQ(c->GameStateData()->ElapsedTime, 0.0f);
    rig.StepSeconds(2.6f);
    EXPECT_EQ(rig.State(), GameplayState::Playing);
    EXPECT_EQ(c->GameStateData()->ResetCount, 1);
    EXPECT_EQ(c->GameStateData()->CurrentCorrectVoxels, 0);
    // The rule must stay enabled after firing, or the second attempt would have no time limit.
    EXPECT_TRUE(reset->IsEnabled());
    EXPECT_FALSE(rig.At({0, 0, 0})->IsVisible());
    // The bomb of a reset is not the player's.
    EXPECT_EQ(c->GameStateData()->CurrentBombsUsed, 0);
}

TEST_F(ConstructorTest, LeavingBlowsThePlacedVoxelsAwayAndHandsOverAnEmptyResult)
{
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{WinRule()});
    GameVoxelConstructor* c = Play(MakeBox("row", 3, 1, 1, {"FF0000"}), challenge);
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    // Leaving takes two steps: the menu button pauses the game, and OnBackToMain then acts on that
    // pause.
    rig.screen()->OnBackToMenu();
    EXPECT_EQ(rig.State(), GameplayState::Paused);
    c->OnBackToMain();
    // The challenge hears of the failure at once, before the explosion and before the result is
    // handed over.
    EXPECT_EQ(challenge->completions, std::vector<bool>{false});
    rig.Step(2);
    EXPECT_TRUE(c->IsExploding());
    EXPECT_FALSE(rig.screen()->backButton->gameObject().activeSelf());
    // The result is still held back at 1.8 s and has arrived 0.4 s later, so the voxels are seen
    // flying before the game is left.
    rig.StepSeconds(1.8f);
    EXPECT_TRUE(rig.finished.empty());
    rig.StepSeconds(0.4f);
    ASSERT_EQ(rig.finished.size(), 1u);
    auto result = std::dynamic_pointer_cast<Game::Logic::GameStateMainParameters>(rig.finished[0]);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->ChallengeResult->Won());
    EXPECT_FALSE(result->ChallengeResult->Effects.has_value());
}
