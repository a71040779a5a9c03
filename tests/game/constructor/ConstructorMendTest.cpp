/*
 * Plays constructor games into awkward moments and checks that state, counters and popups stay
 * consistent: calls that arrive after the end, during a loss or during an explosion, rules without
 * a verdict or an extension, a voxel placed while it is still hiding, repeated blueprint cells and
 * an early start. Most tests bring a small model to the moment in question, make the ill-timed
 * call, then step time so that a delayed effect would have had room to appear. One test needs no
 * game and checks the text of the remaining time.
 */
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/ui/Button.h"
#include "foundation/scene/InputManager.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/ui/GameInfo.h"
#include "game/constructor/ui/GameplayScreen.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/ui/WinStagePopup.h"
#include "game/constructor/voxels/VoxelController.h"
#include "player/challenges/BaseRule.h"
#include "player/challenges/CorrectVoxelsRule.h"
#include "player/challenges/TimeLimitRule.h"
#include "tests/game/constructor/ConstructorTest.h"

using namespace ConstructorTests;
using Game::GameData::ChallengeDefinition;
using Game::Logic::Gameplay::GameplayData;
using Game::Logic::Gameplay::GameRules::BaseRule;
using Game::Logic::Gameplay::GameRules::CorrectVoxelsRule;
using Game::Logic::Gameplay::GameRules::RuleType;
using Game::Logic::Gameplay::GameRules::TimeExtension;
using Game::Logic::Gameplay::GameRules::TimeLimitRule;

namespace {

std::shared_ptr<CorrectVoxelsRule> WinRule()
{
    return std::make_shared<CorrectVoxelsRule>(100, false, RuleType::Result::WIN);
}

std::shared_ptr<Game::GameData::BlueprintDefinition> Pair()
{
    // The smallest model that is not won by a single placement: one red voxel leaves play open,
    // the second wins.
    return MakeBlueprint("pair", 2, 1, 1, {"FF0000"}, {{0, 0, 0, 0}, {1, 0, 0, 0}});
}

// Stops the game after a second without deciding anything.
class UndecidedRule : public BaseRule
{
public:
    UndecidedRule() : BaseRule(RuleType::Result::NONE) {}

protected:
    // True lets the game run on. From one second of play the condition stays false, and the rule
    // reports its NONE result.
    bool OnCheckCondition(const GameplayData& data) const override { return data.ElapsedTime < 1.0f; }
};

// Finds a popup of the given type by its state, since a closed one may still exist as an object.
// Gives null when none is open.
template <typename T> T* Open()
{
    for (auto* popup : Engine::FindObjectsOfType<T>())
        if (popup->state != Corvane::UI::UIState::Closed)
            return popup;
    return nullptr;
}

} // namespace

TEST_F(ConstructorTest, AWonGameCannotBeResumedPausedOrLostOnTime)
{
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{
        std::make_shared<TimeLimitRule>(3.0f, std::nullopt, RuleType::Result::LOSE), WinRule()});
    GameVoxelConstructor* c = Play(Pair(), challenge);
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    ASSERT_TRUE(rig.PlaceAt({1, 0, 0}));
    // The win is decided by a rule check in a later frame, not inside PlaceAt, so frames must pass
    // first.
    rig.Step(2);
    ASSERT_EQ(rig.State(), GameplayState::Won);
    EXPECT_TRUE(c->EndDecided());
    // The screen's buttons went with the end; a late "no" to a question, a task's "playing" or a
    // pause changes nothing.
    EXPECT_FALSE(rig.screen()->bombButton->gameObject().activeSelf());
    rig.screen()->ResumeGame();
    c->ResumeGame();
    c->StopGame();
    // Five seconds go well past the 3 s limit, so a clock or time rule still at work would open
    // the lose popup here.
    rig.StepSeconds(5.0f);
    EXPECT_EQ(rig.State(), GameplayState::Won);
    EXPECT_EQ(Open<Game::UI::LosePopup>(), nullptr);
    // A single entry shows that the win was reported once and that no loss followed it.
    EXPECT_EQ(challenge->completions, std::vector<bool>{true});
    ASSERT_NE(Open<Game::UI::WinStagePopup>(), nullptr);
}

TEST_F(ConstructorTest, PausingWorksOnlyWhilePlayingAndAResumeDuringTheLossLeavesItAlone)
{
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{
        std::make_shared<TimeLimitRule>(1.0f, TimeExtension(Game::Utils::TimeSpan::FromSeconds(5), 2, false),
                                        RuleType::Result::LOSE),
        WinRule()});
    GameVoxelConstructor* c = Play(Pair(), challenge);
    // Part of the one-second limit is already used up when Play returns, so half a second more is
    // enough to lose.
    rig.StepSeconds(0.5f);
    ASSERT_EQ(rig.State(), GameplayState::Finishing);
    EXPECT_FALSE(rig.screen()->bombButton->gameObject().activeSelf());
    EXPECT_FALSE(rig.screen()->backButton->gameObject().activeSelf());
    // The loss is waiting for the player's answer. A pause accepted now would replace Finishing,
    // and the resume after it would bring a lost game back into play.
    c->StopGame();
    EXPECT_EQ(rig.State(), GameplayState::Finishing);
    c->ResumeGame();
    rig.Step(3);
    EXPECT_EQ(rig.State(), GameplayState::Finishing);
    // Neither the bomb nor leaving act outside a pause.
    c->OnBombPressed();
    c->OnBackToMain();
    EXPECT_FALSE(c->IsExploding());
    EXPECT_EQ(c->GameStateData()->CurrentBombsUsed, 0);
    // The popup is still open after all these calls, so the player can still choose between extra
    // time and giving up.
    ASSERT_NE(Open<Game::UI::LosePopup>(), nullptr);
}

TEST_F(ConstructorTest, ARefusedQuestionDuringTheBombExplosionWaitsForItsEnd)
{
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{WinRule()});
    GameVoxelConstructor* c =
        Play(MakeBlueprint("three", 3, 1, 1, {"FF0000"}, {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}), challenge);
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    rig.screen()->OnBombClick();
    ASSERT_TRUE(c->IsExploding());
    EXPECT_EQ(rig.State(), GameplayState::Paused);
    // The resume comes while voxels are flying. Taking it at once would let the player build on a
    // model that is being cleared, so five frames later the game is still paused.
    c->ResumeGame();
    rig.Step(5);
    EXPECT_EQ(rig.State(), GameplayState::Paused);
    // Three seconds outlast the explosion, and play then goes on without a second resume.
    rig.StepSeconds(3.0f);
    EXPECT_FALSE(c->IsExploding());
    EXPECT_EQ(rig.State(), GameplayState::Playing);
}

TEST_F(ConstructorTest, ARuleThatDecidesNothingDoesNotLeaveTheGamePausedWithoutInput)
{
    auto rule = std::make_shared<UndecidedRule>();
    // The undecided rule goes first, which is why it is found at index 0 below.
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{rule, WinRule()});
    GameVoxelConstructor* c = Play(Pair(), challenge);
    rig.StepSeconds(0.5f);
    EXPECT_EQ(rig.State(), GameplayState::Playing);
    EXPECT_TRUE(log().Contains("Result NONE"));
    // Its condition stays false after the first second, so an enabled rule would stop the game
    // again and again.
    EXPECT_FALSE(c->RulesManager()->Rules()[0]->IsEnabled());
    // Stopping for a rule can switch input off. With no popup to close, nothing else would give it
    // back to the player.
    EXPECT_TRUE(Game::Inputs::InputManager::Instance()->InputEnabled());
    // Play goes on to the win.
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    ASSERT_TRUE(rig.PlaceAt({1, 0, 0}));
    rig.Step(2);
    EXPECT_EQ(rig.State(), GameplayState::Won);
}

TEST_F(ConstructorTest, ATapBeforeAnyColourIsSelectedPlacesNothing)
{
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{WinRule()});
    GameVoxelConstructor* c = Play(Pair(), challenge);
    c->SetColorSelected("");
    // Fails only if the placement is reported as done and the voxel also shows. The next check
    // covers visibility alone.
    EXPECT_FALSE(rig.PlaceAt({0, 0, 0}) && rig.At({0, 0, 0})->IsVisible());
    EXPECT_FALSE(rig.At({0, 0, 0})->IsVisible());
    EXPECT_EQ(c->GameStateData()->CurrentCorrectVoxels, 0);
    EXPECT_EQ(c->GameStateData()->CurrentIncorrectVoxels, 0);
    // Both red voxels are still in stock, so the tap used up nothing.
    EXPECT_EQ(rig.menu()->GetStockCount(), 2);
    EXPECT_EQ(CountTask("PlaceVoxel"), 0);
}

TEST_F(ConstructorTest, AVoxelShownAgainWhileItsHideRunsStaysShown)
{
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{WinRule()});
    GameVoxelConstructor* c =
        Play(MakeBlueprint("three", 3, 1, 1, {"FF0000"}, {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}), challenge);
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    VoxelController* voxel = rig.At({0, 0, 0});
    // Held away: the hide takes 0.25 s. Placed again from the floor before it ends.
    voxel->OnMouseDown();
    // Long enough for the hold to delete the voxel, but short enough for its 0.25 s hide to be
    // still running. IsDeleted is already true at this point.
    rig.StepSeconds(0.55f);
    ASSERT_TRUE(voxel->IsDeleted());
    // The press is released before the new placement, so the hold cannot act on the voxel placed
    // next.
    voxel->OnMouseUp();
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    // Outlasts what is left of the old hide. If that hide were not called off, its end would
    // switch the voxel's object off here.
    rig.StepSeconds(0.5f);
    EXPECT_TRUE(voxel->IsVisible());
    EXPECT_TRUE(voxel->gameObject().activeSelf());
    // The hold took one correct voxel away and the second placement added one, so the count is 1,
    // not 2 or 0.
    EXPECT_EQ(c->GameStateData()->CurrentCorrectVoxels, 1);
}

TEST_F(ConstructorTest, ARepeatedCellOfABlueprintIsDroppedSoTheWinStaysReachable)
{
    // The third entry names (1,0,0) again, this time in green. The first entry for a cell is the
    // one that stays.
    auto blueprint = MakeBlueprint("repeat", 2, 1, 1, {"FF0000", "00FF00"}, {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 1}});
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "repeats a cell"));
    ASSERT_EQ(blueprint->VoxelsDef().size(), 2u);
    EXPECT_EQ(blueprint->PaletteStock().at("FF0000"), 2);
    // Green keeps its palette entry with a stock of 0, so looking it up does not throw.
    EXPECT_EQ(blueprint->PaletteStock().at("00FF00"), 0);
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{WinRule()});
    GameVoxelConstructor* c = Play(blueprint, challenge);
    // Had the repeat been counted, the total would be 3 with only two cells to fill, and the win
    // could not be reached.
    EXPECT_EQ(c->GameStateData()->ModelTotalVoxels, 2);
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    ASSERT_TRUE(rig.PlaceAt({1, 0, 0}));
    rig.Step(2);
    EXPECT_EQ(rig.State(), GameplayState::Won);
}

TEST_F(ConstructorTest, ATimeRuleWithoutExtensionCostsNothingAndOffersNothing)
{
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{
        std::make_shared<TimeLimitRule>(0.5f, std::nullopt, RuleType::Result::LOSE), WinRule()});
    Play(Pair(), challenge);
    rig.Step(5);
    auto* lose = Open<Game::UI::LosePopup>();
    ASSERT_NE(lose, nullptr);
    // Without an extension there is no price to show and nothing to buy, so the cost is 0 and both
    // ways of adding time are hidden.
    EXPECT_EQ(lose->Cost(), 0);
    EXPECT_FALSE(lose->BtnAddTimeGems->gameObject().activeSelf());
    EXPECT_FALSE(lose->BtnAddTimeVideo->gameObject().activeSelf());
    // An Ok without an extension cannot add time: the game ends.
    lose->ClosePopup(Corvane::UI::UIPopupResult::Ok);
    // Leaves time for the ending to play out before the result is handed over, once.
    rig.StepSeconds(3.0f);
    EXPECT_EQ(rig.State(), GameplayState::Lost);
    EXPECT_EQ(rig.finished.size(), 1u);
}

TEST(GameInfoTimeText, ShowsTotalMinutesAndWholeSeconds)
{
    struct Case
    {
        float seconds;
        // Minutes are not folded into hours: 3700 s is 61 x 60 + 40, so "61:40". Fractions are
        // cut, not rounded, so 59.999 stays "00:59", and a negative rest shows as zero.
        const char* text;
    } cases[] = {{75.4f, "01:15"}, {3700.0f, "61:40"}, {59.999f, "00:59"}, {0.0f, "00:00"},
                 {-0.5f, "00:00"}, {600.0f, "10:00"},  {20.0f, "00:20"}};
    for (const Case& c : cases)
        EXPECT_EQ(Game::UI::GameInfo::FormatRemaining(c.seconds), c.text) << c.seconds;
}

TEST_F(ConstructorTest, AStartBeforeTheScreenExistsWaitsForTheScreen)
{
    auto challenge = std::make_shared<TestChallenge>(std::vector<ChallengeDefinition::RulePtr>{WinRule()},
                                                     ChallengeDefinition::GameMode::RANDOM);
    // Build makes the constructor without the gameplay screen, which comes with rig.StartGame
    // below.
    GameVoxelConstructor* c = rig.Build(Pair(), challenge);
    // A random challenge's pre-challenge task may end before the gameplay screen is shown.
    c->StartGame(nullptr);
    Step(3);
    // The early start is neither carried out nor lost: the state stays None until there is a
    // screen to play on.
    EXPECT_EQ(rig.State(), GameplayState::None);
    rig.StartGame();
    EXPECT_EQ(rig.State(), GameplayState::Playing);
    // The constructor must hold the very screen the rig made, not a second one.
    EXPECT_EQ(c->GameplayScreen(), rig.screen());
}
