// Every endpoint's answer for a plain success and its refusals.
#include "ServerFixture.h"

#include <functional>

namespace DevserverTests {
namespace {

// One row of a table that Run plays. Rows are filled by position, so a new member must go at the
// end, with a default, or the existing rows shift.
struct EndpointCase
{
    const char* name;
    const char* method;
    std::string path; // under users/{id}/ unless it starts with '/'
    std::string body;
    int status;
    // Runs after Start and before the request, to bring the player to the state the row needs.
    // Rows that leave it out hold an empty function, which Run has to test for, since calling one
    // throws.
    std::function<void(ServerTest&)> before = {};
};

class Endpoints : public ServerTest
{
protected:
    // Calls Start anew for each row, so a row must not count on what an earlier one did:
    // island1-stage2 is activated with 200 in one row and is expected to be locked, 403, in the
    // next.
    void Run(const std::vector<EndpointCase>& cases, bool testMode)
    {
        for (const EndpointCase& c : cases) {
            SCOPED_TRACE(c.name);
            Start(testMode);
            if (c.before)
                c.before(*this);
            // A leading slash sends the path as written, so "/signup/guest" goes through Raw;
            // "state" goes through the player's own Call.
            Devserver::Response response =
                c.path[0] == '/' ? Raw(c.method, c.path, c.body) : player->Call(c.method, c.path, c.body);
            EXPECT_EQ(response.status, c.status) << response.body;
            // Refusals must carry the server time too, even a 404 for an unknown path or a 405 for
            // a wrong method.
            EXPECT_FALSE(response.Header("Melko-Server-Time").empty());
            if (response.Header("Content-Type") == "application/json") {
                // With exceptions off, a body that can't be parsed comes back as a discarded
                // value, so the failure can print the body. The ASSERT leaves Run, and the rows
                // after it are then not played.
                json body = json::parse(response.body, nullptr, false);
                ASSERT_FALSE(body.is_discarded()) << response.body;
                if (c.status >= 400) {
                    EXPECT_TRUE(body.contains("error")) << response.body;
                }
            }
        }
    }
};

// Gives rows a plain function that fits the before member. The same activation of island1-stage2
// answers 200 with it and 403 without it.
void FirstStageDone(ServerTest& t)
{
    t.CompleteFirstStage();
}

// A profile body as the client sends it; a null member is left out.
std::string ProfileBody(const char* name, const char* gender, const char* age, const char* avatar)
{
    // Starts as an object, so that a call with four null members would still give {} and not null.
    json body = json::object();
    const std::pair<const char*, const char*> members[] = {
        {"name", name}, {"gender", gender}, {"age", age}, {"avatar", avatar}};
    // Only a null pointer drops the member; an empty string is sent. ProfileBody("", "M", "25",
    // "AVATAR_A") carries "name":"", while a null avatar leaves no avatar key at all, so "empty"
    // and "missing" can be tested apart.
    for (const auto& [key, value] : members)
        if (value)
            body[key] = value;
    return body.dump();
}

// Keeps the kinds of refusal apart: 400 for a body that doesn't hold up, 403 for something known
// but still locked, 404 for an unknown name, 405 for the wrong method, and 409 for a step that
// doesn't fit the present state, such as activating an island that is already active.
TEST_F(Endpoints, AnswerSuccessAndRefusals)
{
    // Numbers and flags travel as strings: "seconds":"12", "success":"false". The word "false" is
    // a valid result and answers 200, while "yes" is refused with 400. For names the edge lies
    // between two and three characters: "Al" is refused, "Ann" accepted. The robot and flower rows
    // differ just in the challenge set up beforehand, which decides between 200 and 409 for extra
    // time.
    const std::vector<EndpointCase> cases = {
        {"guest sign-up", "POST", "/signup/guest", "{}", 200},
        {"guest sign-up by GET", "GET", "/signup/guest", "", 405},
        {"social sign-up", "POST", "/signup/social", R"({"network":"PLAY_GAMES","socialId":"g1","payload":"t"})", 200},
        {"social sign-up, unknown network", "POST", "/signup/social",
         R"({"network":"MYSPACE","socialId":"g1","payload":"t"})", 400},
        {"social sign-up, no social id", "POST", "/signup/social", R"({"network":"PLAY_GAMES","payload":"t"})", 400},
        {"link", "PUT", "social/link", R"({"network":"GAME_CENTER","socialId":"gc1","payload":"t"})", 200},
        {"state", "GET", "state", "", 200},
        {"state by POST", "POST", "state", "{}", 405},
        {"profile", "POST", "profile", ProfileBody("Ann", "F", "25", "AVATAR_C"), 200},
        {"profile, empty name", "POST", "profile", ProfileBody("", "M", "25", "AVATAR_A"), 400},
        {"profile, two characters", "POST", "profile", ProfileBody("Al", "M", "25", "AVATAR_A"), 400},
        {"profile, age 0", "POST", "profile", ProfileBody("Ann", "M", "0", "AVATAR_A"), 400},
        {"profile, age not a number", "POST", "profile", ProfileBody("Ann", "M", "old", "AVATAR_A"), 400},
        {"profile, unknown avatar", "POST", "profile", ProfileBody("Ann", "M", "9", "NONE"), 400},
        {"profile, missing avatar", "POST", "profile", ProfileBody("Ann", "M", "9", nullptr), 400},
        {"device", "POST", "devices", R"({"id":"d1","notificationToken":"push"})", 200},
        {"device without id", "POST", "devices", R"({"notificationToken":"push"})", 400},
        {"preference", "PUT", "preferences/taskTrigger-intro", "3", 200},
        {"island, locked", "PUT", "islands/island2/activate", "{}", 403},
        {"island, already active", "PUT", "islands/island1/activate", "{}", 409},
        {"island, unknown", "PUT", "islands/atlantis/activate", "{}", 404},
        {"stage", "PUT", "stages/island1-stage2/activate", "{}", 200, FirstStageDone},
        {"stage, locked", "PUT", "stages/island1-stage2/activate", "{}", 403},
        {"stage, unknown", "PUT", "stages/nowhere/activate", "{}", 404},
        {"stage complete", "PUT", "stages/island1-stage1/complete", "{}", 200},
        {"stage complete, not activated", "PUT", "stages/island1-stage2/complete", "{}", 409},
        {"spot", "PUT", "spots/island1-spot1/activate", "{}", 200},
        {"spot, locked", "PUT", "spots/island1-spot3/activate", "{}", 403},
        {"spot, unknown", "PUT", "spots/nowhere/activate", "{}", 404},
        {"capsule activate", "PUT", "capsules/c1/activate", "{}", 200, FirstStageDone},
        {"capsule accelerate", "PUT", "capsules/c1/accelerate", "{}", 200, FirstStageDone},
        {"capsule collect, not started", "PUT", "capsules/c1/collect", "{}", 409, FirstStageDone},
        {"capsule, unknown", "PUT", "capsules/c9/activate", "{}", 404},
        {"sell, not owned", "PUT", "inventory/duck/sell", "{}", 404},
        {"place, not owned", "PUT", "inventory/duck/place/island1-spot1", "{}", 404},
        {"challenge", "GET", "challenge", "", 200},
        {"challenge result", "PUT", "challenge", R"({"success":"false","seconds":"12"})", 200},
        {"challenge result, no success", "PUT", "challenge", R"({"seconds":"12"})", 400},
        {"challenge result, bad success", "PUT", "challenge", R"({"success":"yes","seconds":"12"})", 400},
        {"extend time", "POST", "challenge/extendTime", "{}", 200,
         [](ServerTest& t) { ASSERT_EQ(t.player->Call("GET", "cheats/challenge/robot").status, 200); }},
        {"extend time, no extension", "POST", "challenge/extendTime", "{}", 409,
         [](ServerTest& t) { ASSERT_EQ(t.player->Call("GET", "cheats/challenge/flower").status, 200); }},
        {"add funds", "POST", "cheats/addFunds", R"({"funds":[{"type":"coins","quantity":"100"}]})", 200},
        {"add funds, negative", "POST", "cheats/addFunds", R"({"funds":[{"type":"coins","quantity":"-1"}]})", 400},
        {"add funds, unknown type", "POST", "cheats/addFunds", R"({"funds":[{"type":"stars","quantity":"1"}]})", 400},
        {"custom challenge", "GET", "cheats/challenge/castle", "", 200},
        {"custom challenge, unknown model", "GET", "cheats/challenge/unicorn", "", 404},
        {"shop list", "GET", "shop/android", "", 200},
        {"shop list, unknown market", "GET", "shop/ebay", "", 404},
        {"shop product", "GET", "shop/android/product/gems_small", "", 200},
        {"shop product by promotion id", "GET", "shop/android/product/gems_medium_sale", "", 200},
        {"shop product, unknown", "GET", "shop/android/product/gems_huge", "", 404},
        {"claim coin pack", "POST", "shop/tessary/reclaim", CoinClaim("coins_small", "T-u-1"), 200},
        {"claim, unknown product", "POST", "shop/tessary/reclaim", CoinClaim("coins_huge", "T-u-2"), 404},
        {"claim, receipt not JSON", "POST", "shop/tessary/reclaim", R"({"productId":"coins_small","data":"{oops"})",
         400},
        {"blueprint", "GET", "/blueprints/duck?language=en", "", 200},
        {"blueprint, unknown", "GET", "/blueprints/unicorn?language=en", "", 404},
        {"blueprints", "GET", "/blueprints?language=en&id=duck&id=cat", "", 200},
        {"app id", "GET", "/assets/ironsource/android/test/appid", "", 200},
        {"app id, unknown platform", "GET", "/assets/ironsource/symbian/test/appid", "", 404},
        {"unknown user endpoint", "GET", "weather", "", 404},
        {"unknown endpoint", "GET", "/nothing/here", "", 404},
        {"root", "GET", "/", "", 404},
    };
    // Test mode has to be on here: the cheats and the social calls with payload "t" answer 403
    // without it, as the next test shows.
    Run(cases, true);
}

// Plays the same kinds of calls with test mode off. Cheats and test credentials are refused with
// 403, but the test clock answers 404, as an unknown path does. The state row at the end shows
// that ordinary play isn't blocked along with them.
TEST_F(Endpoints, RefuseWhatOnlyTestModeAllows)
{
    const std::vector<EndpointCase> cases = {
        {"add funds", "POST", "cheats/addFunds", R"({"funds":[{"type":"gems","quantity":"100"}]})", 403},
        {"custom challenge", "GET", "cheats/challenge/robot", "", 403},
        {"social sign-up", "POST", "/signup/social", R"({"network":"PLAY_GAMES","socialId":"g1","payload":"t"})", 403},
        {"link", "PUT", "social/link", R"({"network":"PLAY_GAMES","socialId":"g1","payload":"t"})", 403},
        {"gem pack with a test receipt", "POST", "shop/android/reclaim",
         R"({"productId":"gems_small","data":{"json":"{}","signature":"TEST-1"}})", 403},
        {"test controls", "POST", "/test/clock", R"({"advanceMs":"1000"})", 404},
        {"state still works", "GET", "state", "", 200},
    };
    Run(cases, false);
}

// Doesn't call Start, so it relies on the fixture having server and player ready before the body
// runs.
TEST_F(Endpoints, CheckTheAccessTokenOnEveryUserPath)
{
    // A second signed-up player on the same server, so that its token is a real one that merely
    // belongs to someone else.
    Player other(*server, now);
    other.SignUp();
    const std::vector<std::string> paths = {"state", "challenge", "shop/android", "stages/island1-stage1/complete"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // Picks the method that fits the path, so that a refusal is about the token. "state" has
        // no slash and gives GET; "shop/android" has one but begins with "shop", so GET again;
        // "stages/island1-stage1/complete" gives PUT.
        std::string method = path.find('/') != std::string::npos && path.rfind("shop", 0) != 0 ? "PUT" : "GET";
        std::string base = "/users/" + player->userId + "/" + path;
        EXPECT_EQ(Raw(method, base + "?language=en", "{}").status, 401) << "no token";
        EXPECT_EQ(Raw(method, base + "?access_token=&language=en", "{}").status, 401) << "empty token";
        EXPECT_EQ(Raw(method, base + "?access_token=" + other.token, "{}").status, 401) << "another user's token";
        // An unknown user gets 401 and not 404, the same status as a bad token, so the status
        // doesn't tell which user ids exist.
        EXPECT_EQ(Raw(method, "/users/nobody/" + path + "?access_token=" + player->token, "{}").status, 401)
            << "unknown user";
    }
    // The counter-check: a server that refused everybody would pass the loop above.
    EXPECT_EQ(player->Call("GET", "state").status, 200);
}

TEST_F(Endpoints, ServeBlueprintsAsStored)
{
    Devserver::Response one = Raw("GET", "/blueprints/castle?language=en");
    ASSERT_EQ(one.status, 200);
    json castle = Body(one);
    EXPECT_EQ(castle["id"], "castle");
    // A missing size would read as null here, and get<int> would then throw and fail the test.
    EXPECT_GT(castle["size"]["x"].get<int>(), 11);

    // The unknown id stands between two known ones, so the test sees that it is skipped without
    // cutting off the rest. The answer follows the order asked for: duck before cat, which is not
    // alphabetical.
    Devserver::Response many = Raw("GET", "/blueprints?language=en&id=duck&id=unicorn&id=cat");
    json list = Body(many);
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 2u) << "unknown ids are left out";
    EXPECT_EQ(list[0]["id"], "duck");
    EXPECT_EQ(list[1]["id"], "cat");
    // Naming no id gives an empty list, not the whole catalogue.
    EXPECT_EQ(Body(Raw("GET", "/blueprints?language=en")), json::array());
}

TEST_F(Endpoints, SendNoEffectsOnSignUpStateOrGets)
{
    EXPECT_FALSE(Body(Raw("POST", "/signup/guest", "{}")).contains("effects"));
    // Moves the player on first, so the state read next follows a completed stage and must still
    // come without effects.
    CompleteFirstStage();
    EXPECT_FALSE(player->State().contains("effects"));
    EXPECT_FALSE(Body(player->Call("GET", "challenge")).contains("effects"));
    EXPECT_FALSE(Body(player->Call("GET", "shop/none")).contains("effects"));
}

} // namespace
} // namespace DevserverTests
