/*
 * Plays the player's random challenge against the local server's core, once to a win and once past
 * the time limit. Each test signs up, takes the challenge, builds a tiny model, waits until the
 * constructor is ready and starts the game. Play goes through the rig, and the requests logged by
 * the server fixture show what was reported. Requests and popups arrive some frames later, so the
 * tests step until they appear.
 */
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "game/constructor/menu/VoxelColorsMenu.h"
#include "game/constructor/ui/LosePopup.h"
#include "game/constructor/ui/WinRandomPopup.h"
#include "game/constructor/voxels/VoxelController.h"
#include "player/challenges/ChallengeResult.h"
#include "player/challenges/ChallengeServices.h"
#include "player/challenges/RandomChallengeDefinition.h"
#include "player/facades/PlayerFacade.h"
#include "tests/game/constructor/ConstructorServerFixture.h"

using namespace ConstructorTests;

namespace {

// The game against the local server's core: the random challenge the player holds, built on a
// small model of the test's own.
class ConstructorServerTest : public ConstructorServerFixture
{};

// Closed popups can still be found in the scene, so they are passed over. Null means none is open
// yet, which lets callers poll this.
Game::UI::WinRandomPopup* OpenWinPopup()
{
    for (auto* popup : Engine::FindObjectsOfType<Game::UI::WinRandomPopup>())
        if (popup->state != Corvane::UI::UIState::Closed)
            return popup;
    return nullptr;
}

} // namespace

TEST_F(ConstructorServerTest, RandomChallengeWonThroughTapsReportsOnceAndHandsOverThePrizes)
{
    SignUpAndLoad();
    auto challenge = TakeRandomChallenge();
    ASSERT_NE(std::dynamic_pointer_cast<Game::GameData::RandomChallengeDefinition>(challenge), nullptr);
    // Taken before the game, so that the prize shows as a difference of one item.
    int items = Game::Facades::PlayerFacade::Instance().GetInventoryItemsQuantity();

    // Two green voxels on the floor and a white one above the second.
    auto blueprint = MakeBlueprint("tiny", 2, 2, 1, {"00FF00", "FFFFFF"}, {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 1}});
    GameVoxelConstructor* c = rig.Build(blueprint, challenge);
    ASSERT_TRUE(StepUntil([&] { return c->ReadyToStartPlaying(); }));
    rig.StartGame();
    ASSERT_EQ(rig.State(), GameplayState::Playing);
    // The log may already hold matching requests. Their count is also the index of the first new
    // one: with two before the game, the report is puts[2].
    std::size_t reportsBefore = SentTo("/challenge?").size();

    EXPECT_EQ(c->selectedColor, "00FF00");
    ASSERT_TRUE(rig.PlaceAt({0, 0, 0}));
    ASSERT_TRUE(rig.PlaceAt({1, 0, 0}));
    // The second green voxel used up that colour's stock; these 24 frames give the palette time to
    // move on to white.
    rig.StepSeconds(0.4f);
    EXPECT_EQ(c->selectedColor, "FFFFFF");
    // Placed last because it is reached from the voxel at (1, 0, 0) below it.
    ASSERT_TRUE(rig.PlaceAt({1, 1, 0}));
    auto* data = c->GameStateData();
    EXPECT_EQ(data->CurrentCorrectVoxels, 3);
    EXPECT_EQ(data->CurrentIncorrectVoxels, 0);
    EXPECT_EQ(data->TotalErrorsCount, 0);
    EXPECT_EQ(data->CurrentCorrectOuterVoxels, 3);
    // The stock is exactly what the model needs, so three right voxels leave nothing over.
    EXPECT_EQ(rig.menu()->GetStockCount(), 0);

    // The win is reported; the popup waits for the prizes.
    ASSERT_TRUE(StepUntil([&] { return OpenWinPopup() != nullptr; }));
    EXPECT_EQ(rig.State(), GameplayState::Won);
    EXPECT_FALSE(challenge->WaitServerResponse());
    auto puts = SentTo("/challenge?");
    ASSERT_GT(puts.size(), reportsBefore);
    EXPECT_EQ(puts[reportsBefore].method, "PUT");
    // The flag is sent as the string "true", quotes included. A request without a body is searched
    // as empty text and fails the check.
    EXPECT_NE(puts[reportsBefore].body.value_or("").find(R"("success":"true")"), std::string::npos);
    EXPECT_EQ(Game::Facades::PlayerFacade::Instance().GetInventoryItemsQuantity(), items + 1);

    // The result is handed over after the player continues, so "finished" is awaited only from
    // here.
    OpenWinPopup()->onContinue();
    ASSERT_TRUE(StepUntil([&] { return !rig.finished.empty(); }));
    auto result = std::dynamic_pointer_cast<Game::Logic::GameStateMainParameters>(rig.finished[0]);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->ChallengeResult->Won());
    ASSERT_TRUE(result->ChallengeResult->Effects.has_value());
    EXPECT_FALSE(result->ChallengeResult->Effects->empty());
    // Gives a late second report or result time to turn up before they are counted.
    Settle(30);
    // One report for the attempt, and one result.
    int reports = 0;
    for (const auto& request : SentTo("/challenge?"))
        reports += request.method == "PUT";
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(rig.finished.size(), 1u);
}

TEST_F(ConstructorServerTest, ExtraTimeForGemsIsTakenAtOnceAndTheGameGoesOn)
{
    SignUpAndLoad();
    auto challenge = TakeRandomChallenge();
    auto blueprint = MakeBlueprint("tiny", 2, 1, 1, {"00FF00"}, {{0, 0, 0, 0}, {1, 0, 0, 0}});
    GameVoxelConstructor* c = rig.Build(blueprint, challenge);
    ASSERT_TRUE(StepUntil([&] { return c->ReadyToStartPlaying(); }));
    rig.StartGame();
    if (!c->GameStateData()->Extension)
        GTEST_SKIP() << "the server's challenge has no extension";
    float limit = c->GameStateData()->TimeLimit;
    // Half a second past the limit, so rounding to whole frames cannot stop short of it.
    rig.StepSeconds(limit + 0.5f);
    // The attempt is not over yet: the state stays at Finishing while the lose popup offers more
    // time.
    ASSERT_EQ(rig.State(), GameplayState::Finishing);
    Game::UI::LosePopup* lose = c->LosePopup.get();
    ASSERT_NE(lose, nullptr);
    int gems = Game::Facades::PlayerFacade::Instance().GetHardCoins();
    ASSERT_GE(gems, lose->Cost());
    lose->OnAddTimeWithGems();
    // Checked before any frame is stepped, so the gems must be gone within the call itself and not
    // after the server's answer.
    EXPECT_EQ(Game::Facades::PlayerFacade::Instance().GetHardCoins(), gems - lose->Cost());
    rig.StepSeconds(0.5f);
    EXPECT_EQ(rig.State(), GameplayState::Playing);
    EXPECT_EQ(c->GameStateData()->TimesAddedExtraTime, 1);
    // The request goes out on its own time, after play has already resumed.
    ASSERT_TRUE(StepUntil([&] { return !SentTo("/extendTime").empty(); }));
}
