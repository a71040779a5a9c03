#pragma once
// A server core in memory and a small client that speaks to it as the game does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "devserver/core/Server.h"

namespace DevserverTests {

using nlohmann::json;

// 2024-03-01 12:00:00 UTC
constexpr int64_t kStart = 1709294400000;
constexpr int64_t kMinute = 60000;

Devserver::ServerOptions Options(bool testMode, const std::string& db = ":memory:");

class Player
{
public:
    Player(Devserver::Server& server, int64_t& now) : server_(server), now_(now) {}

    // POST signup/guest and keep the credentials.
    void SignUp();

    // A user path such as "state" or "stages/x/activate", with the token and language.
    Devserver::Response Call(const std::string& method, const std::string& userPath, const std::string& body = "{}",
                             Devserver::Headers extra = {});
    // As Call, with a chosen request id and client time.
    Devserver::Response CallAs(const std::string& method, const std::string& userPath, const std::string& requestId,
                               int64_t clientTime, const std::string& body = "{}");
    json State();
    int64_t Coins();
    int64_t Gems();
    // Cheats coins or gems in (test mode only).
    void Fund(const std::string& type, int64_t quantity);

    std::string userId;
    std::string token;

private:
    Devserver::Server& server_;
    int64_t& now_;
    int sequence_ = 0;
};

json Body(const Devserver::Response& response);
// The ids of the effects, in order.
std::vector<std::string> EffectIds(const Devserver::Response& response);
// The first effect of that id, or null.
json FindEffect(const Devserver::Response& response, const std::string& id);
// A coin-pack claim body with the in-game store's receipt (a JSON text inside "data").
std::string CoinClaim(const std::string& productId, const std::string& transactionId);
json FindStage(const json& state, const std::string& id);
json FindSpot(const json& state, const std::string& id);
int64_t ModelQuantity(const json& state, const std::string& modelId);

class ServerTest : public ::testing::Test
{
public:
    void Start(bool testMode)
    {
        server = std::make_unique<Devserver::Server>(Options(testMode));
        player = std::make_unique<Player>(*server, now);
        player->SignUp();
    }
    void SetUp() override { Start(true); }

    Devserver::Response Raw(const std::string& method, const std::string& target, const std::string& body = "",
                            Devserver::Headers headers = {})
    {
        return server->Handle(Devserver::Request::FromTarget(method, target, std::move(headers), body), now);
    }

    // Completes the tutorial's first stage, which grants a capsule.
    void CompleteFirstStage();

    int64_t now = kStart;
    std::unique_ptr<Devserver::Server> server;
    std::unique_ptr<Player> player;
};

} // namespace DevserverTests
