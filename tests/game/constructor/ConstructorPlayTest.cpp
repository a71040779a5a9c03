/*
 * Plays a three-voxel model from the first tap to the result, covering a win, a loss on time, a
 * loss turned into extra time, and play with deletion disabled. Placing voxels changes the
 * counters in the game data, the rules read that data in later frames, and their verdict opens a
 * popup. The player's answer to the popup then leads to the handed-over result or back into play.
 * That is why the tests step frames between an action and its outcome, and count the logged tasks
 * to show that something happened just as often as it should.
 */
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/ui/Button.h"
#include "game/constructor/menu/VoxelColorItem.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/ui/GameplayScreen.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/ui/WinStagePopup.h"
#include "game/constructor/voxels/VoxelController.h"
#include "player/challenges/ChallengeResult.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "player/challenges/DisableDeleteVoxelRule.h"
#include "player/challenges/TimeLimitRule.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/constructor/ConstructorTest.h"

using namespace ConstructorTests;
using Game::GameData::ChallengeDefinition;
using Game::Logic::Gameplay::GameRules::CorrectVoxelsRule;
using Game::Logic::Gameplay::GameRules::RuleType;
using Game::Logic::Gameplay::GameRules::TimeExtension;
using Game::Logic::Gameplay::GameRules::TimeLimitRule;

namespace {

std::shared_ptr<CorrectVoxelsRule> WinRule()
{
    return std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN);
}

// Without an extension argument the rule offers no extra time.
std::shared_ptr<TimeLimitRule> TimeRule(float seconds, std::optional<TimeExtension> extension = std::nullopt)
{
    return std::make_shared<TimeLimitRule>(seconds, std::move(extension), RuleType::Result::LOSE);
}

template <typename T> T* OpenPopup(const char* name)
{
    auto* ui = Corvane::UI::UIManager::Instance();
    for (auto* popup : Engine::FindObjectsOfType<T>())
        if (popup->gameObject().name().rfind(name, 0) == 0 && popup->state != Corvane::UI::UIState::Closed)
            return popup;
    (void)ui;
    return nullptr;
}

// Two red voxels on the ground and a blue one on top of the first.
std::shared_ptr<Game::GameData::BlueprintDefinition> SmallModel()
{
    return MakeBlueprint("small", 2, 2, 1, {"FF0000", "0000FF"}, {{0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 1}});
}

} // namespace

TEST_F(ConstructorTest, PlaysASmallModelToAWinThroughTapsOnNodes)
{
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{WinRule()});
    GameVoxelConstructor* c = Play(SmallModel(), challenge);
    ASSERT_EQ(rig.State(), GameplayState::Playing);
    // The palette selected its first colour: the most frequent of the ground layer.
    EXPECT_EQ(c->selectedColor, "FF0000");
    EXPECT_EQ(rig.menu()->GetStockCount(), 3);

    // A wrong colour first: counted as an error, then held away.
    rig.SelectColor("0000FF");
    EXPECT_EQ(c->selectedColor, "0000FF");
    // The cell should be red, so blue is placed but counted as incorrect instead of correct.
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    auto* data = c->GameStateData();
    EXPECT_EQ(data->CurrentIncorrectVoxels, 1);
    EXPECT_EQ(data->TotalErrorsCount, 1);
    EXPECT_EQ(data->CurrentCorrectVoxels, 0);
    EXPECT_FALSE(rig.At({0, 0, 0})->IsCorrect());
    EXPECT_EQ(CountTask("PlaceVoxelWrong"), 1);
    rig.Hold(rig.At({0, 0, 0}));
    // Gives the hide time to finish, so the voxel is really gone when its visibility is read.
    rig.StepSeconds(0.3f);
    EXPECT_EQ(data->CurrentIncorrectVoxels, 0);
    // Removing the voxel lowers the current count of incorrect ones but not the total of errors
    // made.
    EXPECT_EQ(data->TotalErrorsCount, 1);
    EXPECT_FALSE(rig.At({0, 0, 0})->IsVisible());

    rig.SelectColor("FF0000");
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    ASSERT_TRUE(rig.PlaceAt({1, 0, 0}));
    EXPECT_EQ(data->CurrentCorrectVoxels, 2);
    EXPECT_EQ(data->CurrentCorrectOuterVoxels, 2);
    // Red ran out: its item hides (at the end of its animation) and blue is selected.
    EXPECT_EQ(c->selectedColor, "0000FF");
    rig.StepSeconds(0.4f);
    EXPECT_FALSE(rig.Item("FF0000")->gameObject().activeSelf());
    ASSERT_TRUE(rig.PlaceAt({0, 1, 0}));
    EXPECT_EQ(data->CurrentCorrectVoxels, 3);
    // Four placements were made, but the wrong one ran a task of its own, so this count is 3.
    EXPECT_EQ(CountTask("PlaceVoxel"), 3);

    // The win is decided in the next playing frame.
    rig.Step(2);
    EXPECT_EQ(CountTask("FinishChallengeWon"), 1);
    EXPECT_EQ(rig.State(), GameplayState::Won);
    EXPECT_EQ(challenge->completions, std::vector<bool>{true});
    EXPECT_FALSE(rig.screen()->bombButton->gameObject().activeSelf());
    EXPECT_FALSE(rig.screen()->backButton->gameObject().activeSelf());
    auto* win = OpenPopup<Game::UI::WinStagePopup>("WinStagePopup");
    ASSERT_NE(win, nullptr);
    // The result waits for the player: nothing is handed over while the win popup is open.
    EXPECT_TRUE(rig.finished.empty());
    win->onContinue();
    rig.StepSeconds(1.0f);
    ASSERT_EQ(rig.finished.size(), 1u);
    auto result = std::dynamic_pointer_cast<Game::Logic::GameStateMainParameters>(rig.finished[0]);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->ChallengeResult->Won());
    // The result must carry the same challenge object, so whoever receives it knows which
    // challenge was won.
    EXPECT_EQ(result->ChallengeResult->ChallengeDefinition(), challenge);
    EXPECT_EQ(CountTask("SetInputEnabled:true"), 2); // play began, the win popup closed
    // Further time must not hand the result over a second time.
    rig.StepSeconds(5.0f);
    EXPECT_EQ(rig.finished.size(), 1u);
}

TEST_F(ConstructorTest, LosesOnTimeAndGivesUpAfterTheExplosion)
{
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{
        TimeRule(3.0f, TimeExtension(Game::Utils::TimeSpan::FromSeconds(10), 3, false)), WinRule()});
    GameVoxelConstructor* c = Play(SmallModel(), challenge);
    ASSERT_EQ(rig.State(), GameplayState::Playing);
    // Three seconds leave less than twenty: the alert is on from the first playing frame.
    EXPECT_TRUE(c->TimeAlertMode());
    EXPECT_EQ(CountTask("TimeAlert"), 1);
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    rig.StepSeconds(2.0f);
    EXPECT_EQ(rig.State(), GameplayState::Finishing);
    EXPECT_GE(c->GameStateData()->ElapsedTime, 3.0f);
    // The upper bound would catch a clock that ran on well past the limit behind the popup.
    EXPECT_LT(c->GameStateData()->ElapsedTime, 3.1f);
    auto* lose = OpenPopup<Game::UI::LosePopup>("LosePopup");
    ASSERT_NE(lose, nullptr);
    EXPECT_EQ(lose->Cost(), 3);
    EXPECT_TRUE(lose->BtnAddTimeGems->gameObject().activeSelf());
    EXPECT_FALSE(lose->BtnAddTimeVideo->gameObject().activeSelf());
    // The alert ends with play, or it would go on during the popup.
    EXPECT_FALSE(c->TimeAlertMode());

    lose->OnBackToMainMenu();
    // Half a second after giving up, the voxels are flying and the result is still held back. Two
    // more seconds bring the Lost state and exactly one result.
    rig.StepSeconds(0.5f);
    EXPECT_TRUE(c->IsExploding());
    EXPECT_TRUE(rig.finished.empty());
    rig.StepSeconds(2.0f);
    EXPECT_EQ(rig.State(), GameplayState::Lost);
    ASSERT_EQ(rig.finished.size(), 1u);
    auto result = std::dynamic_pointer_cast<Game::Logic::GameStateMainParameters>(rig.finished[0]);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->ChallengeResult->Won());
    EXPECT_EQ(challenge->completions, std::vector<bool>{false});
    // Giving up made every shown voxel fly; they are put back hidden.
    EXPECT_FALSE(rig.At({0, 0, 0})->IsVisible());
}

TEST_F(ConstructorTest, ExtraTimeAddsARuleAndPlaysOn)
{
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{
        TimeRule(2.0f, TimeExtension(Game::Utils::TimeSpan::FromSeconds(30), 5, true)), WinRule()});
    // A rewarded video that is ready and plays to its end at once.
    auto& ads = Game::UI::LosePopup::Ads();
    ads.available = [] { return true; };
    ads.play = [](std::function<void()>, std::function<void()> onFinish) { onFinish(); };
    GameVoxelConstructor* c = Play(SmallModel(), challenge);
    rig.StepSeconds(1.0f);
    auto* lose = OpenPopup<Game::UI::LosePopup>("LosePopup");
    ASSERT_NE(lose, nullptr);
    EXPECT_TRUE(lose->BtnAddTimeVideo->gameObject().activeSelf());
    lose->OnAddTimeWithVideo();
    // Empties the shared hooks again so that later tests do not find an ad that is ready.
    ads = {};
    rig.StepSeconds(0.5f);
    EXPECT_EQ(rig.State(), GameplayState::Playing);
    EXPECT_EQ(c->GameStateData()->TimesAddedExtraTime, 1);
    // The extension is added to the old limit and not to the time played: 2 + 30 = 32.
    EXPECT_FLOAT_EQ(c->GameStateData()->TimeLimit, 32.0f);
    // The two rules of the challenge and the one that the extension added.
    EXPECT_EQ(c->RulesManager()->Rules().size(), 3u);
    // The loss had hidden the screen's buttons, and playing on must bring them back.
    EXPECT_TRUE(rig.screen()->bombButton->gameObject().activeSelf());
    // 32 s leave more than 20 after the extension; the alert comes back 12 s later.
    EXPECT_FALSE(c->TimeAlertMode());
    // The alert starts with 20 s left, at 32 - 20 = 12 s of play. About 2 s had gone by at the
    // loss, so these ten seconds and the half second above reach it.
    rig.StepSeconds(10.0f);
    EXPECT_TRUE(c->TimeAlertMode());
}

TEST_F(ConstructorTest, WithoutDeleteRuleHoldingRemovesNothing)
{
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{
        std::make_shared<Game::Logic::Gameplay::GameRules::DisableDeleteVoxelRule>(), WinRule()});
    GameVoxelConstructor* c = Play(SmallModel(), challenge);
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    // The same hold removes a voxel in the first test. With deletion disabled it must change
    // neither the voxel nor the count.
    rig.Hold(rig.At({0, 0, 0}));
    rig.StepSeconds(0.5f);
    EXPECT_TRUE(rig.At({0, 0, 0})->IsVisible());
    EXPECT_EQ(c->GameStateData()->CurrentCorrectVoxels, 1);
}
