// Malformed requests get a clear 4xx with a JSON body and change nothing.
#include "ServerFixture.h"

namespace DevserverTests {
namespace {

using BadInput = ServerTest;

// Sends each bad request as the same player and compares the player's state once at the end, so a
// change made by one of the requests shows up there, though without the name of the case that
// caused it.
TEST_F(BadInput, IsRefusedWithAJsonErrorAndNothingStored)
{
    CompleteFirstStage();
    // Taken after the stage is completed, so that step's own rewards are part of the baseline and
    // don't count as a change.
    const json before = player->State();
    struct Case
    {
        const char* name;
        const char* method;
        std::string path;
        std::string body;
        int status;
        // Null where the wording isn't fixed; such a case checks only the status and the shape of
        // the body.
        const char* message = nullptr;
    };
    // Several cases sit just past one rule. 99999999999 fits in an int64, so only the cap can
    // refuse it, while the longer number exceeds the int64 maximum of about 9.2e18. The large body
    // is 1048577 bytes, one over the limit, under a route that otherwise takes free text. The
    // broken second fund follows a valid one, to show that a list is taken whole or not at all.
    const std::vector<Case> cases = {
        {"malformed JSON", "POST", "profile", "{\"name\": ", 400},
        {"an array for an object", "POST", "profile", "[1,2]", 400},
        {"a number for a text", "POST", "profile", R"({"name":["Ann"],"gender":"F","age":"5","avatar":"AVATAR_A"})",
         400},
        {"nested too deeply", "POST", "cheats/addFunds", std::string(5000, '[') + std::string(5000, ']'), 400},
        {"funds not a list", "POST", "cheats/addFunds", R"({"funds":{"type":"coins"}})", 400},
        {"second fund broken", "POST", "cheats/addFunds",
         R"({"funds":[{"type":"coins","quantity":"5"},{"type":"gems","quantity":"x"}]})", 400},
        {"quantity over the cheat cap", "POST", "cheats/addFunds",
         R"({"funds":[{"type":"coins","quantity":"99999999999"}]})", 400},
        {"quantity beyond int64", "POST", "cheats/addFunds",
         R"({"funds":[{"type":"coins","quantity":"999999999999999999999"}]})", 400},
        {"quantity with a fraction", "POST", "cheats/addFunds", R"({"funds":[{"type":"coins","quantity":2.5}]})", 400,
         "\"quantity\" must be a whole number"},
        {"quantity as a fraction text", "POST", "cheats/addFunds", R"({"funds":[{"type":"coins","quantity":"2.5"}]})",
         400, "\"quantity\" must be a whole number"},
        {"body over 1 MB", "PUT", "preferences/big", std::string(1024 * 1024 + 1, 'x'), 413},
        {"broken escape in the path", "PUT", "preferences/a%zz", "1", 400},
        {"claim without data", "POST", "shop/tessary/reclaim", R"({"productId":"coins_small"})", 400},
        {"claim receipt without transaction", "POST", "shop/tessary/reclaim",
         R"({"productId":"coins_small","data":"{\"purchaseTime\":\"1\"}"})", 400},
        {"claim receipt of the wrong kind", "POST", "shop/tessary/reclaim",
         R"({"productId":"coins_small","data":{"transactionId":"T-1"}})", 400},
        {"wrong method", "DELETE", "state", "", 405},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Devserver::Response response = player->Call(c.method, c.path, c.body);
        if (c.message) {
            EXPECT_EQ(json::parse(response.body, nullptr, false).value("message", ""), c.message);
        }
        EXPECT_EQ(response.status, c.status) << response.body.substr(0, 200);
        // With exceptions turned off, text that isn't JSON parses to a discarded value, which is
        // not an object; the fatal check below then stops the test and prints the body.
        json body = json::parse(response.body, nullptr, false);
        ASSERT_TRUE(body.is_object()) << response.body.substr(0, 200);
        // A missing key reads as null here, so absence fails this check just as a wrong type does.
        EXPECT_TRUE(body["error"].is_string());
        EXPECT_TRUE(body["message"].is_string());
    }
    json after = player->State();
    // Only the login-day count may move between two state reads.
    EXPECT_EQ(after["vault"], before["vault"]) << "the first fund of a refused list was not kept";
    EXPECT_EQ(after["preferences"], before["preferences"]);
    // The refused shop claims must not count as purchases either.
    EXPECT_EQ(after["stats"]["purchasesCount"], 0);
}

TEST_F(BadInput, OddButValidTextIsStoredAndServedSafely)
{
    // Invalid UTF-8 and JSON-looking text as preference values, keys with escapes.
    ASSERT_EQ(player->Call("PUT", "preferences/taskTrigger-intro", "3").status, 200);
    // The length is given explicitly, and neither byte can occur in valid UTF-8. The state must
    // still come back as JSON, so the test asks only for some string under this key and doesn't
    // fix what the bytes turn into.
    ASSERT_EQ(player->Call("PUT", "preferences/odd", std::string("\xff\xfe", 2)).status, 200);
    // %20 is a space and %2F a slash: the key becomes "a b/c", and the escaped slash does not
    // split the path into another segment.
    ASSERT_EQ(player->Call("PUT", "preferences/a%20b%2Fc", "{\"x\":1}").status, 200);
    // For a preference an empty body is a value of its own, stored as empty text.
    ASSERT_EQ(player->Call("PUT", "preferences/empty", "").status, 200);
    json prefs = player->State()["preferences"];
    EXPECT_EQ(prefs["taskTrigger-intro"], "3");
    EXPECT_EQ(prefs["a b/c"], "{\"x\":1}") << "the key is decoded, the value kept as text";
    EXPECT_EQ(prefs["empty"], "");
    EXPECT_TRUE(prefs["odd"].is_string());
    // A second write to the same key replaces the first value.
    ASSERT_EQ(player->Call("PUT", "preferences/taskTrigger-intro", "4").status, 200);
    EXPECT_EQ(player->State()["preferences"]["taskTrigger-intro"], "4");
}

TEST_F(BadInput, EmptyBodyCountsAsAnEmptyObject)
{
    // An empty string is not valid JSON, so it has to be let through before parsing, unlike the
    // cut-off text refused above.
    Devserver::Response response = player->Call("PUT", "stages/island1-stage1/complete", "");
    EXPECT_EQ(response.status, 200) << response.body;
    EXPECT_EQ(Raw("POST", "/signup/guest", "").status, 200);
}

TEST_F(BadInput, StoredDocumentThatCannotBeReadStillServesAState)
{
    // A player document from an older or damaged store reads with defaults rather than failing.
    Devserver::PlayerRecord damaged = Devserver::PlayerRecord::FromJson(
        json{{"coins", "lots"}, {"capsules", 7}, {"spots", {{"island1-spot1", {{"activated", "yes"}}}}}});
    // Each field falls back by itself: text for coins gives 0, a number for capsules gives an
    // empty collection, text for a flag gives false, and the absent level gives 1.
    EXPECT_EQ(damaged.coins, 0);
    EXPECT_TRUE(damaged.capsules.empty());
    EXPECT_FALSE(damaged.Spot("island1-spot1").activated);
    EXPECT_EQ(damaged.level, 1);
}

} // namespace
} // namespace DevserverTests
