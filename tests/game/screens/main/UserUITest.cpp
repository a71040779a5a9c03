/*
 * Checks the main screen's HUD and its chests panel through the real screen, with changes made on
 * the player model. Coins and gems count towards a new balance within about two seconds, and the
 * experience bar waits out a delay before it fills. Each test changes the model, advances time in
 * measured slices and reads the labels or the bar, so the waits are tied to those durations. The
 * fixture's starting values, 10 coins, 2000 gems and 40 of 100 experience at level 3, are the base
 * of every expected number.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Slider.h"
#include "game/screens/main/ChestSlots.h"
#include "game/screens/main/MainScreen.h"
#include "game/screens/main/UserUI.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/PlayerProfile.h"
#include "player/model/PlayerState.h"
#include "player/model/PlayerWallet.h"
#include "presentation/ui/UIManager.h"
#include "tests/game/support/UIScene.h"
#include "tests/support/HeadlessTest.h"

namespace {

using Game::PlayerData::Player;
using Game::UI::UserUI;

// Fixture that shows the main screen for a prepared player and finds the HUD inside it. A failed
// ASSERT in SetUp skips the test body, so tests may use screen and hud without checks.
class UserUITest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Player::DestroyInstance();
        wallet = std::make_shared<Game::PlayerData::PlayerWallet>();
        wallet->Coins(10);
        wallet->Gems(2000);
        // The three numbers are experience, level and the maximum for that level, shown as
        // "40/100" and "3".
        Game::Api::States::PlayerState state(
            std::make_shared<Game::PlayerData::PlayerProfile>(), wallet,
            std::make_shared<Game::PlayerData::PlayerCapsules>(), std::make_shared<Game::PlayerData::PlayerMap>(),
            std::make_shared<Game::PlayerData::PlayerInventory>(), nullptr, 40, 3, 100, nullptr, nullptr);
        Player::Instance().InitializePlayerState(state);
        // Taken back from the player, so later updates go to the wallet the player really uses,
        // whether or not it kept the object passed in.
        wallet = Player::Instance().wallet();
        Game::Testing::MakeUIScene();
        screen = dynamic_cast<Game::UI::MainScreen*>(Corvane::UI::UIManager::Instance()->ShowScreen("MainScreen"));
        ASSERT_NE(screen, nullptr) << Engine::Testing::Dump(log());
        Step();
        hud = screen->gameObject().GetComponentInChildren<UserUI>(true);
        ASSERT_NE(hud, nullptr);
    }
    void TearDown() override
    {
        HeadlessTest::TearDown();
        Player::DestroyInstance();
    }
    std::string Text(const std::string& path) const
    {
        return screen->gameObject().FindChild(path)->GetComponent<Engine::UI::RichText>()->text();
    }
    float Bar() const { return hud->xpBar->value(); }

    std::shared_ptr<Game::PlayerData::PlayerWallet> wallet;
    Game::UI::MainScreen* screen = nullptr;
    UserUI* hud = nullptr;
};

TEST_F(UserUITest, UnchangedValuesShowAtOnce)
{
    EXPECT_EQ(Text("HUD/Coins/Value"), "10");
    EXPECT_EQ(Text("HUD/Gems/Value"), "2000");
    // The number is its own object over the star (one graphic an object).
    EXPECT_EQ(Text("HUD/Level/Number"), "3");
    EXPECT_EQ(Text("HUD/XpBar/Progress"), "40/100");
    EXPECT_FLOAT_EQ(Bar(), 0.4f);
    EXPECT_FALSE(hud->CountingCoins());
    EXPECT_FALSE(hud->AnimatingXp());
}

// Two seconds shared by five coins make 0.4 s a coin. The first step shows at once, so the samples
// at 0, 0.4, 0.8, 1.2 and 1.6 s read 11 to 15, and the one at 2 s reads 15 again.
TEST_F(UserUITest, FiveCoinsCountOneByOneOverTwoSeconds)
{
    wallet->UpdateCoins(5);
    std::vector<std::string> seen{Text("HUD/Coins/Value")};
    for (int i = 0; i < 5; ++i) {
        StepSeconds(0.4f, 0.02f);
        seen.push_back(Text("HUD/Coins/Value"));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"11", "12", "13", "14", "15", "15"}));
    EXPECT_FALSE(hud->CountingCoins());
}

// A loss of 1000 is not counted in full: the label runs from 2000 towards 1700 and then jumps to
// 1000. After one second it must still be inside those 300.
TEST_F(UserUITest, ALargeLossCountsThreeHundredThenShowsTheBalance)
{
    wallet->UpdateGems(-1000);
    StepSeconds(1.0f, 0.02f);
    const int midway = std::stoi(Text("HUD/Gems/Value"));
    EXPECT_LT(midway, 2000);
    EXPECT_GT(midway, 1700);
    StepSeconds(1.2f, 0.02f);
    EXPECT_EQ(Text("HUD/Gems/Value"), "1000");
}

TEST_F(UserUITest, ANewCountStopsTheRunningOneAndEndsOnTheLatestBalance)
{
    wallet->UpdateCoins(100);
    StepSeconds(0.5f);
    wallet->UpdateCoins(-50);
    // Only the second count runs: the label never goes up again.
    int last = std::stoi(Text("HUD/Coins/Value"));
    for (int i = 0; i < 50; ++i) {
        Step();
        const int now = std::stoi(Text("HUD/Coins/Value"));
        EXPECT_LE(now, last) << i;
        last = now;
    }
    StepSeconds(1.5f);
    // 10 + 100 - 50 = 60.
    EXPECT_EQ(Text("HUD/Coins/Value"), "60");
    EXPECT_FALSE(hud->CountingCoins());
}

// Covers a gain within a level, 0.4 to 0.6, and then a level-up. The second part first shows the
// old experience against the new maximum, then empties and fills to 20 / 200 = 0.1.
TEST_F(UserUITest, ExperienceFillsAfterTheDelayAndALevelUpRefillsFromEmpty)
{
    Player::Instance().UpdateXP(3, 60, 100);
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(Bar(), 0.4f) << "the bar holds still during the delay";
    StepSeconds(1.2f);
    EXPECT_FALSE(hud->AnimatingXp());
    EXPECT_FLOAT_EQ(Bar(), 0.6f);

    Player::Instance().UpdateXP(4, 20, 200);
    Step();
    // 60 / 200 = 0.3; integer division would give 0 here.
    EXPECT_FLOAT_EQ(Bar(), 0.3f) << "from / new maximum, in float";
    StepSeconds(1.7f);
    EXPECT_LT(Bar(), 0.1f) << "after a level-up the fill starts from empty";
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Bar(), 0.1f);
    EXPECT_EQ(Text("HUD/XpBar/Progress"), "20/200");
}

// The second change comes 1.8 s into the first animation. One second later the first would be
// over, so an animation still running must be the restarted one.
TEST_F(UserUITest, ASecondExperienceChangeRestartsTheAnimation)
{
    Player::Instance().UpdateXP(3, 50, 100);
    StepSeconds(1.8f);
    Player::Instance().UpdateXP(3, 90, 100);
    StepSeconds(1.0f);
    EXPECT_TRUE(hud->AnimatingXp()) << "restarted: the delay runs again";
    StepSeconds(1.5f);
    EXPECT_FALSE(hud->AnimatingXp());
    EXPECT_FLOAT_EQ(Bar(), 0.9f);
}

// 1 of 3 must not be cut to 0 by integer division, and a maximum of 0 gives 0 instead of a
// division by zero.
TEST_F(UserUITest, LevelFractionIsFloatAndZeroWithoutAMaximum)
{
    EXPECT_FLOAT_EQ(UserUI::LevelFraction(1, 3), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(UserUI::LevelFraction(5, 0), 0.0f);
    // Sends the zero maximum through the whole animation as well, where the bar must also settle
    // at 0.
    Player::Instance().UpdateXP(1, 7, 0);
    StepSeconds(2.5f);
    EXPECT_FLOAT_EQ(Bar(), 0.0f);
}

using ChestsPanelTest = UserUITest;

// Uses the same fixture under its own suite name. The unseen count drops on the first opening and
// on closing, but a later opening leaves it alone.
TEST_F(ChestsPanelTest, OpeningFirstAndEveryCloseClearTheUnseenCountAndReopeningBindsTheSlotsAgain)
{
    auto capsules = Player::Instance().Capsules();
    capsules->AddCapsule(std::make_shared<Game::PlayerData::CapsuleSlot>(
        0, Game::PlayerData::CapsuleSlotStatus::INACTIVE, Game::PlayerData::CapsuleRarity::COMMON, std::nullopt,
        Game::Utils::TimeSpan::FromMinutes(60), std::nullopt));
    capsules->UnseenCapsules(1);
    auto* panel = dynamic_cast<Game::UI::ChestsSubScreen*>(screen->map->chests.get());
    ASSERT_NE(panel, nullptr);
    screen->OpenChestsSubScreen();
    EXPECT_EQ(capsules->UnseenCapsules(), 0);
    EXPECT_EQ(panel->Slots().View(0).ShownStatus(), Game::PlayerData::CapsuleSlotStatus::INACTIVE);
    StepSeconds(0.6f);
    panel->Close(nullptr);
    StepSeconds(0.6f);
    // Count and status both change while the panel is closed, so only a fresh binding on reopening
    // can show COMPLETED.
    capsules->UnseenCapsules(1);
    capsules->Capsules().at(0)->ChangeStatus(Game::PlayerData::CapsuleSlotStatus::COMPLETED);
    screen->OpenChestsSubScreen();
    EXPECT_EQ(capsules->UnseenCapsules(), 1) << "a later opening leaves the count";
    EXPECT_EQ(panel->Slots().View(0).ShownStatus(), Game::PlayerData::CapsuleSlotStatus::COMPLETED);
    EXPECT_EQ(panel->Slots().View(0).LastAnim(), "Ready");
    panel->Close(nullptr);
    // Checked without stepping, so closing must clear the count at once and not after the slide.
    EXPECT_EQ(capsules->UnseenCapsules(), 0);
}

} // namespace
