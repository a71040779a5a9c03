// The automated session's last check: the player model against the server's state document.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/ModelComparison.h"
#include "devserver/core/Server.h"
#include "player/model/Player.h"
#include "player/model/PlayerState.h"
#include "tests/support/HeadlessTest.h"

namespace {

class ModelComparisonTest : public Engine::Testing::HeadlessTest
{
protected:
    void TearDown() override
    {
        Game::PlayerData::Player::DestroyInstance();
        HeadlessTest::TearDown();
    }
    // A new player's state as the local server serves it.
    nlohmann::json NewPlayerState()
    {
        Devserver::ServerOptions options;
        options.databasePath = dataPath() + "/devserver.db";
        Devserver::Server server(options);
        const std::int64_t now = 1798400000000;
        auto signup = nlohmann::json::parse(
            server.Handle(Devserver::Request::FromTarget("POST", "/signup/guest", {}, "{}"), now).body);
        const std::string target = "/users/" + signup["id"].get<std::string>() +
                                   "/state?access_token=" + signup["accessToken"].get<std::string>();
        return nlohmann::json::parse(server.Handle(Devserver::Request::FromTarget("GET", target), now).body);
    }
};

TEST_F(ModelComparisonTest, TheSameStateAgreesAndPlantedChangesAreEachNamed)
{
    nlohmann::json state = NewPlayerState();
    auto filled = Game::Api::States::PlayerState::FromDocument(state);
    Game::PlayerData::Player::Instance().InitializePlayerState(filled);
    EXPECT_TRUE(Game::Program::CompareModelWithServer(state).empty());

    // Coins the client does not have, a stage the server has completed, a model only the server knows.
    nlohmann::json planted = state;
    for (auto& f : planted["vault"]["funds"])
        if (f["currency"] == "COIN")
            f["quantity"] = f["quantity"].get<int>() + 7;
    planted["world"]["islands"][0]["stages"][0]["state"]["id"] = "Completed";
    planted["inventory"]["models"] = nlohmann::json::array({{{"id", "duck"}, {"quantity", 1}}});
    auto lines = Game::Program::CompareModelWithServer(planted);
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("coins"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("stage island1-stage1: client Activated, server Completed"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("model duck: client 0, server 1"), std::string::npos) << lines[2];

    // A document that is not the server's state is reported, not trusted.
    EXPECT_FALSE(Game::Program::CompareModelWithServer(nlohmann::json::array()).empty());
    EXPECT_FALSE(Game::Program::CompareModelWithServer(nlohmann::json{{"vault", 3}}).empty());
}

} // namespace
