// The request log: one line per request, with no query, token or receipt in it.
#include "ServerFixture.h"

namespace DevserverTests {
namespace {

TEST(RequestLog, NamesTheRequestButNoSecret)
{
    // Declared before the server, so it is destroyed after it: the log function holds a reference
    // to this list.
    std::vector<std::string> lines;
    Devserver::ServerOptions options = Options(true);
    options.log = [&](const std::string& line) { lines.push_back(line); };
    Devserver::Server server(options);
    int64_t now = kStart;
    Player player(server, now);
    player.SignUp();

    const std::string receipt = "TEST-receipt-7f3a";
    ASSERT_EQ(player.Call("GET", "state").status, 200);
    ASSERT_EQ(player.Call("POST", "shop/tessary/reclaim", CoinClaim("coins_small", "T-secret-1")).status, 200);
    ASSERT_EQ(
        player.Call("POST", "shop/ios/reclaim", json{{"productId", "gems_small"}, {"data", receipt}}.dump()).status,
        200);
    EXPECT_EQ(player.Call("PUT", "stages/nowhere/activate").status, 404);
    // Built by hand because the refused token must differ from the player's own. It still contains
    // the real one after "not-", so the search for the token below would also find a leak from a
    // refused request.
    Devserver::Request wrongToken = Devserver::Request::FromTarget(
        "GET", "/users/" + player.userId + "/state?access_token=not-" + player.token + "&language=en");
    EXPECT_EQ(server.Handle(wrongToken, now).status, 401);

    // The sign-up counts as well: sign-up, state, coin claim, gem claim, unknown stage and refused
    // token make six. The ASSERT guards the fixed indexes that follow.
    ASSERT_EQ(lines.size(), 6u) << "one line per request";
    EXPECT_EQ(lines[0], "POST /signup/guest 200");
    EXPECT_EQ(lines[1], "GET /users/" + player.userId + "/state 200");
    EXPECT_EQ(lines[4], "PUT /users/" + player.userId + "/stages/nowhere/activate 404");
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(line.find(player.token), std::string::npos);
        // No question mark at all means the whole query is dropped, not just the token's value.
        EXPECT_EQ(line.find('?'), std::string::npos);
        EXPECT_EQ(line.find("access_token"), std::string::npos);
        EXPECT_EQ(line.find("T-secret-1"), std::string::npos);
        EXPECT_EQ(line.find(receipt), std::string::npos);
    }
}

TEST(RequestLog, MasksATokenWhereverItStandsInThePath)
{
    std::vector<std::string> lines;
    Devserver::ServerOptions options = Options(true);
    options.log = [&](const std::string& line) { lines.push_back(line); };
    Devserver::Server server(options);
    int64_t now = kStart;
    Player player(server, now);
    player.SignUp();
    // Puts the token in the user id's place, in a segment of its own, behind a prefix within a
    // segment, and as the entire path.
    const std::string targets[] = {
        "/users/" + player.token + "/state?access_token=" + player.token,
        "/users/" + player.userId + "/state/" + player.token,
        "/users/" + player.userId + "/preferences/key-" + player.token + "?access_token=" + player.token,
        "/" + player.token,
    };
    for (const std::string& target : targets)
        server.Handle(Devserver::Request::FromTarget("GET", target), now);
    // The sign-up line comes first, so target n, counted from 1, is found at lines[n].
    ASSERT_EQ(lines.size(), 5u);
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(line.find(player.token), std::string::npos);
    }
    // The segment is replaced as a whole and the rest of the path stays readable. For the token
    // behind the "key-" prefix, lines[3], no exact text is required, just that the token is gone.
    EXPECT_EQ(lines[1], "GET /users/***/state 401");
    EXPECT_EQ(lines[2], "GET /users/" + player.userId + "/state/*** 401");
    EXPECT_EQ(lines[4], "GET /*** 404");
}

} // namespace
} // namespace DevserverTests
