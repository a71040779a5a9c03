/*
 * Drives the server core by calling its Handle function directly with built requests, and picks
 * values out of the JSON answers for the tests. SignUp has to run first, because the user id and
 * token it stores go into the target of each later Call; CallAs, State, Coins, Gems and Fund all
 * pass through Call. Time comes from a clock variable held by reference, so a test that moves its
 * own now moves the client's and the server's time together.
 */
#include "ServerFixture.h"

#include <sstream>

namespace DevserverTests {

Devserver::ServerOptions Options(bool testMode, const std::string& db)
{
    Devserver::ServerOptions options;
    options.databasePath = db;
    options.testMode = testMode;
    options.seed = 42;
    return options;
}

void Player::SignUp()
{
    Devserver::Request request = Devserver::Request::FromTarget("POST", "/signup/guest?language=en", {}, "{}");
    Devserver::Response response = server_.Handle(request, now_);
    // A failed ASSERT leaves only this helper, so the test would go on with an empty user id and
    // token.
    ASSERT_EQ(response.status, 200) << response.body;
    json body = json::parse(response.body);
    userId = body.at("id");
    token = body.at("accessToken");
}

Devserver::Response Player::Call(const std::string& method, const std::string& userPath, const std::string& body,
                                 Devserver::Headers extra)
{
    std::ostringstream id;
    // The sequence number keeps ids apart when the clock stands still; with equal ids the server
    // would replay an earlier answer. It is printed in hex as well, so the tenth call ends in A.
    id << userId << "-" << std::hex << std::uppercase << now_ << "-" << ++sequence_;
    Devserver::Headers headers = {{"Melko-Platform", "android"},
                                  {"Melko-Client-Version", "1.4.2"},
                                  {"Melko-Client-Time", std::to_string(now_)},
                                  {"Melko-Client-Zone", "0"},
                                  {"Melko-Request-Id", id.str()}};
    for (auto& [name, value] : extra) {
        // The default has to go first, as emplace alone would not replace it.
        headers.erase(name);
        headers.emplace(name, value);
    }
    std::string separator = userPath.find('?') == std::string::npos ? "?" : "&";
    std::string target = "/users/" + userId + "/" + userPath + separator + "access_token=" + token + "&language=en";
    return server_.Handle(Devserver::Request::FromTarget(method, target, headers, method == "GET" ? "" : body), now_);
}

Devserver::Response Player::CallAs(const std::string& method, const std::string& userPath, const std::string& requestId,
                                   int64_t clientTime, const std::string& body)
{
    return Call(method, userPath, body,
                {{"Melko-Request-Id", requestId}, {"Melko-Client-Time", std::to_string(clientTime)}});
}

// Goes to the server each time, so Coins and Gems also count as a state request, with its
// login-day effect.
json Player::State()
{
    Devserver::Response response = Call("GET", "state");
    EXPECT_EQ(response.status, 200) << response.body;
    return json::parse(response.body);
}

int64_t Player::Coins()
{
    // Held in a variable because the loop refers into it; a temporary could be gone before the
    // loop runs.
    const json state = State();
    for (const json& fund : state["vault"]["funds"])
        if (fund["currency"] == "COIN")
            return fund["quantity"];
    // Tells a missing fund from a balance of 0.
    return -1;
}

int64_t Player::Gems()
{
    const json state = State();
    for (const json& fund : state["vault"]["funds"])
        if (fund["currency"] == "GEM")
            return fund["quantity"];
    return -1;
}

void Player::Fund(const std::string& type, int64_t quantity)
{
    json body = {{"funds", json::array({{{"type", type}, {"quantity", std::to_string(quantity)}}})}};
    Devserver::Response response = Call("POST", "cheats/addFunds", body.dump());
    ASSERT_EQ(response.status, 200) << response.body;
}

json Body(const Devserver::Response& response)
{
    return json::parse(response.body);
}

std::vector<std::string> EffectIds(const Devserver::Response& response)
{
    std::vector<std::string> ids;
    json body = Body(response);
    // An answer without effects gives an empty list, the same as one with an empty array.
    for (const json& effect : body.value("effects", json::array()))
        ids.push_back(effect.at("id"));
    return ids;
}

json FindEffect(const Devserver::Response& response, const std::string& id)
{
    json body = Body(response);
    for (const json& effect : body.value("effects", json::array()))
        if (effect.at("id") == id)
            return effect;
    // Null can still be indexed by the caller and yields null, so a comparison fails; converting
    // it to a number throws.
    return nullptr;
}

std::string CoinClaim(const std::string& productId, const std::string& transactionId)
{
    json receipt = {{"transactionId", transactionId}, {"purchaseTime", std::to_string(kStart)}};
    return json{{"productId", productId}, {"data", receipt.dump()}}.dump();
}

json FindStage(const json& state, const std::string& id)
{
    for (const json& island : state["world"]["islands"])
        for (const json& stage : island["stages"])
            if (stage["id"] == id)
                return stage;
    return nullptr;
}

json FindSpot(const json& state, const std::string& id)
{
    for (const json& island : state["world"]["islands"])
        for (const json& stage : island["stages"])
            for (const json& spot : stage["spots"])
                if (spot["id"] == id)
                    return spot;
    return nullptr;
}

int64_t ModelQuantity(const json& state, const std::string& modelId)
{
    for (const json& model : state["inventory"]["models"])
        if (model["id"] == modelId)
            return model["quantity"];
    // A model the player does not own counts as 0 units.
    return 0;
}

void ServerTest::CompleteFirstStage()
{
    Devserver::Response response = player->Call("PUT", "stages/island1-stage1/complete");
    ASSERT_EQ(response.status, 200) << response.body;
}

} // namespace DevserverTests
