#include <gtest/gtest.h>

#include "game/flow/CheckStateManager.h"
#include "player/challenges/GameplayData.h"
#include "player/challenges/TimeExtension.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/PlayerWallet.h"
#include "server/commands/ClientServices.h"
#include "tests/server/ServerFixture.h"

namespace {

using Game::Api::Commands::ClientServices;
using Game::Logic::CheckStateManager;

class CheckStateManagerTest : public ServerTests::ServerFixture
{
protected:
    bool DebugBuild() const override { return true; }
    void SetUp() override
    {
        ServerFixture::SetUp();
        ClientServices::SetStateChecker(CheckStateManager::Instance());
    }
    void TearDown() override
    {
        ClientServices::SetStateChecker(nullptr);
        ServerFixture::TearDown();
    }
    std::vector<std::string> Lines(const std::string& part)
    {
        std::vector<std::string> found;
        for (const auto& line : log().Lines()) {
            if (line.message.find(part) != std::string::npos)
                found.push_back(line.message);
        }
        return found;
    }
    void CompleteFirstStage()
    {
        bool done = false;
        Commands().CompleteStage("island1-stage1", [&](const auto&) { done = true; });
        ASSERT_TRUE(StepUntil([&] { return done; }));
    }
};

TEST_F(CheckStateManagerTest, AMatchingModelPassesEveryCheck)
{
    SignUpAndLoad();
    CompleteFirstStage();
    EXPECT_TRUE(Lines("result Fail").empty());
    EXPECT_FALSE(Lines("Check Coins result OK").empty());
    ExpectModelMatchesServer();
}

// The client loses coins the server never took while the command runs: the check names the difference.
TEST_F(CheckStateManagerTest, PlantedMismatchBetweenClientAndServerIsReported)
{
    SignUpAndLoad();
    const int before = Game::Facades::PlayerFacade::Instance().GetSoftCoins();
    bool planted = false;
    intercept = [&](const Engine::WebRequestData&) -> std::optional<Engine::WebResponseData> {
        if (!planted)
            Game::Facades::PlayerFacade::Instance().GetWallet()->Coins(before - 7);
        planted = true;
        return std::nullopt;
    };
    CompleteFirstStage();
    auto fails = Lines("Check Coins result Fail");
    ASSERT_EQ(fails.size(), 1u) << Engine::Testing::Dump(log());
    const int now = Game::Facades::PlayerFacade::Instance().GetSoftCoins();
    EXPECT_EQ(fails[0],
              "Check Coins result Fail: got " + std::to_string(now) + " - expected " + std::to_string(now + 7));
    EXPECT_TRUE(Lines("Check Gems result Fail").empty());
    // The server kept the coins the client lost.
    int serverCoins = -1;
    const nlohmann::json state = ServerState();
    for (const auto& fund : state["vault"]["funds"]) {
        if (fund.value("currency", "") == "COIN")
            serverCoins = fund.value("quantity", -1);
    }
    EXPECT_EQ(serverCoins, now + 7);
}

} // namespace

namespace {

using Game::Logic::Gameplay::GameplayData;
using Game::Logic::Gameplay::GameRules::TimeExtension;

// The constructor's two checks, each against a planted mismatch that the report names with both values.
TEST_F(CheckStateManagerTest, RemainingTimeAfterExtraTimeIsTheExtensionsSeconds)
{
    struct Case
    {
        float timeLimit, elapsed;
        int extensionSeconds;
        const char* line;
    };
    const Case cases[] = {
        // 60 s ran out (a little past), 30 s were added: 90 - 60 = 30 left.
        {90.0f, 60.4f, 30, "Check Time result OK"},
        {90.0f, 60.0f, 30, "Check Time result OK"},
        // Planted: the limit grew by 35 s while the extension grants 30 s.
        {95.0f, 60.4f, 30, "Check Time result Fail: got 35 - expected 30"},
        // Planted: the clock ran on while the popup was open.
        {90.0f, 62.9f, 30, "Check Time result Fail: got 28 - expected 30"},
    };
    for (const auto& c : cases) {
        log().Clear();
        GameplayData data;
        data.TimeLimit = c.timeLimit;
        data.ElapsedTime = c.elapsed;
        data.Extension = TimeExtension(Game::Utils::TimeSpan::FromSeconds(c.extensionSeconds), 10, false);
        CheckStateManager::Instance()->CheckRemainingTime(data);
        auto found = Lines("Check Time result");
        ASSERT_EQ(found.size(), 1u) << c.line;
        EXPECT_EQ(found[0], c.line);
    }
}

TEST_F(CheckStateManagerTest, VoxelStockLeftAtAWinIsReportedWithItsCount)
{
    CheckStateManager::Instance()->CheckVoxelStock(0, 0);
    EXPECT_EQ(Lines("Check Stock result"), std::vector<std::string>{"Check Stock result OK"});
    log().Clear();
    // Planted: three voxels still in the palette when the model was won.
    CheckStateManager::Instance()->CheckVoxelStock(3, 0);
    EXPECT_EQ(Lines("Check Stock result"), std::vector<std::string>{"Check Stock result Fail: got 3 - expected 0"});
}

// The five quantities read one by one agree with the snapshot, and the effects check corrects a snapshot by
// the effects it is given.
TEST_F(CheckStateManagerTest, CurrentQuantitiesAndTheEffectsCheck)
{
    SignUpAndLoad();
    const auto state = CheckStateManager::Instance()->CurrentState();
    EXPECT_EQ(state.coins, CheckStateManager::currentCoins());
    EXPECT_EQ(state.gems, CheckStateManager::currentGems());
    EXPECT_EQ(state.xp, CheckStateManager::currentXp());
    EXPECT_EQ(state.inventoryCount, CheckStateManager::currentInventoryCount());
    EXPECT_EQ(state.capsulesCount, CheckStateManager::currentNotEmptyCapsules());
    EXPECT_EQ(state.coins, Game::Facades::PlayerFacade::Instance().GetSoftCoins());

    // Nothing changed and no effects: every comparison holds.
    CheckStateManager::Instance()->CheckEffects(state, {});
    EXPECT_TRUE(Lines("result Fail").empty());
    EXPECT_EQ(Lines("result OK").size(), 5u);
    // A snapshot 7 coins short of now, with no effect to explain it: only coins fail.
    auto planted = state;
    planted.coins -= 7;
    CheckStateManager::Instance()->CheckEffects(planted, {});
    auto fails = Lines("result Fail");
    ASSERT_EQ(fails.size(), 1u);
    EXPECT_EQ(fails[0], "Check Coins result Fail: got " + std::to_string(state.coins) + " - expected " +
                            std::to_string(state.coins - 7));
}

} // namespace
