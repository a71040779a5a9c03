#include <gtest/gtest.h>

#include "game/flow/CheckStateManager.h"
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
