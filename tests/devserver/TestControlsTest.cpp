// The controls that exist only in test mode.
#include "ServerFixture.h"

namespace DevserverTests {
namespace {

using TestControls = ServerTest;

TEST_F(TestControls, ClockOffsetMovesServerTimeAndCapsules)
{
    // Without an offset the server reports exactly the fixture's time, which makes the later
    // comparisons exact as well.
    EXPECT_EQ(player->Call("GET", "state").Header("Melko-Server-Time"), std::to_string(now));
    // The numbers in these request bodies are sent as strings, while the reply gives offsetMs as a
    // number. Advancing is relative, so starting from 0 it yields an offset of 60000.
    Devserver::Response set = Raw("POST", "/test/clock", R"({"advanceMs":"60000"})");
    ASSERT_EQ(set.status, 200);
    EXPECT_EQ(Body(set)["offsetMs"], 60000);
    EXPECT_EQ(player->Call("GET", "state").Header("Melko-Server-Time"), std::to_string(now + 60000));

    CompleteFirstStage();
    // The request is stamped with now + 60000 to agree with the server's clock, which was moved by
    // that much above.
    ASSERT_EQ(player->CallAs("PUT", "capsules/c1/activate", "x1", now + 60000).status, 200);
    // This adds to the minute already set instead of replacing it. The capsule can then be
    // collected without any real waiting.
    server->AdvanceClock(30 * kMinute);
    EXPECT_EQ(player->Call("PUT", "capsules/c1/collect").status, 200) << "half an hour later on the server's clock";
    // Setting is absolute, unlike advancing: it drops both earlier advances at once.
    server->SetClockOffset(0);
    EXPECT_EQ(server->ClockOffset(), 0);

    // Offsets that would overflow the clock are refused and leave it as it was.
    EXPECT_EQ(Raw("POST", "/test/clock", R"({"offsetMs":"9223372036854775807"})").status, 400);
    EXPECT_EQ(Raw("POST", "/test/clock", R"({"advanceMs":"-9223372036854775807"})").status, 400);
    // The direct calls report the same refusal as the HTTP route, but by throwing invalid_argument
    // where the route answers 400. INT64_MAX is a valid number by itself and overflows once a
    // positive time is added to it.
    EXPECT_THROW(server->AdvanceClock(INT64_MAX), std::invalid_argument);
    EXPECT_THROW(server->SetClockOffset(INT64_MIN), std::invalid_argument);
    EXPECT_EQ(server->ClockOffset(), 0);
    // An ordinary request still works, so the refused offsets did no harm to the clock that
    // requests depend on.
    EXPECT_EQ(player->Call("GET", "state").status, 200);
}

TEST_F(TestControls, FailTheNextRequests)
{
    // The count covers requests of any kind, not one route: the activation and the state read
    // below use up the two failures, and the third request gets through.
    ASSERT_EQ(Raw("POST", "/test/fail", R"({"count":"2","status":"503"})").status, 200);
    Devserver::Response first = player->Call("PUT", "spots/island1-spot1/activate");
    EXPECT_EQ(first.status, 503);
    // Even a forced failure carries the server's time, so a client can keep its clock in step from
    // error replies.
    EXPECT_FALSE(first.Header("Melko-Server-Time").empty());
    EXPECT_EQ(player->Call("GET", "state").status, 503);
    EXPECT_EQ(player->Call("PUT", "spots/island1-spot1/activate").status, 200) << "a failed request changed nothing";

    // The same control called directly on the server. It also catches requests made without a
    // player, as the blueprint read shows: 500 once, then 200.
    server->FailNext(1, 500);
    EXPECT_EQ(Raw("GET", "/blueprints/duck").status, 500);
    EXPECT_EQ(Raw("GET", "/blueprints/duck").status, 200);
    // 42 is not an HTTP status, so the control refuses it instead of arming a failure.
    EXPECT_EQ(Raw("POST", "/test/fail", R"({"count":"1","status":"42"})").status, 400);
}

TEST_F(TestControls, FailedAttemptIsNotReplayed)
{
    // Requests with a known id are normally answered with the stored reply. A forced 503 must not
    // be stored that way, or a client retrying under the same id would get the failure for ever.
    server->FailNext(1, 503);
    EXPECT_EQ(player->CallAs("PUT", "stages/island1-stage1/complete", "same", now).status, 503);
    Devserver::Response retry = player->CallAs("PUT", "stages/island1-stage1/complete", "same", now);
    EXPECT_EQ(retry.status, 200);
    // Three effects show that the retry really completed the stage and did not just return an
    // empty success.
    EXPECT_EQ(EffectIds(retry).size(), 3u);
}

TEST_F(TestControls, RequiredAndSuggestedVersions)
{
    // The player's default client version is below 1.5, so its next request is refused with 403
    // and told which version it needs.
    ASSERT_EQ(Raw("POST", "/test/version", R"({"required":"1.5","suggested":"1.6.0"})").status, 200);
    Devserver::Response old = player->Call("GET", "state");
    EXPECT_EQ(old.status, 403);
    EXPECT_EQ(old.Header("Melko-Required-Version"), "1.5");

    // "1.5.0" satisfies a requirement of "1.5", so the versions are compared by their parts and
    // not as text. The client is let in, but is older than 1.6.0 and gets the suggestion.
    Devserver::Response current = player->Call("GET", "state", "", {{"Melko-Client-Version", "1.5.0"}});
    EXPECT_EQ(current.status, 200);
    EXPECT_EQ(current.Header("Melko-Suggested-Version"), "1.6.0");
    EXPECT_EQ(current.Header("Melko-Required-Version"), "");

    // Here the shorter form is the client's: "1.6" counts as equal to 1.6.0, so nothing is
    // suggested.
    Devserver::Response newest = player->Call("GET", "state", "", {{"Melko-Client-Version", "1.6"}});
    EXPECT_EQ(newest.Header("Melko-Suggested-Version"), "");

    // An empty version lifts the requirement, and the client refused at the start is served again.
    server->SetRequiredVersion("");
    EXPECT_EQ(player->Call("GET", "state").status, 200);
}

TEST(TestControlsOff, ThrowOutsideTestMode)
{
    // The fixture is not used here because this server must be built with test mode off. Each
    // control then throws logic_error, even for values that would be valid, and the offset can
    // still be read and stays 0.
    Devserver::Server server(Options(false));
    EXPECT_THROW(server.AdvanceClock(1000), std::logic_error);
    EXPECT_THROW(server.SetClockOffset(1000), std::logic_error);
    EXPECT_THROW(server.FailNext(1, 503), std::logic_error);
    EXPECT_THROW(server.SetRequiredVersion("9"), std::logic_error);
    EXPECT_THROW(server.SetSuggestedVersion("9"), std::logic_error);
    EXPECT_EQ(server.ClockOffset(), 0);
}

TEST_F(TestControls, SocialSignUpFindsTheSamePlayer)
{
    // The network and social id together name the player. Signing up twice with them gives the
    // same player id but a fresh access token each time.
    const std::string body = R"({"network":"PLAY_GAMES","socialId":"g-77","payload":"token"})";
    json first = Body(Raw("POST", "/signup/social", body));
    json second = Body(Raw("POST", "/signup/social", body));
    EXPECT_EQ(first["id"], second["id"]);
    EXPECT_NE(first["accessToken"], second["accessToken"]);
    // Both tokens are tried after the second sign-up, so a server that replaced the first token
    // with the second would fail here.
    for (const json& credentials : {first, second}) {
        std::string target = "/users/" + credentials["id"].get<std::string>() +
                             "/state?access_token=" + credentials["accessToken"].get<std::string>();
        EXPECT_EQ(Raw("GET", target).status, 200) << "both devices stay signed in";
    }

    // Linking: the guest keeps its credentials; a network id already taken is refused.
    Devserver::Response linked =
        player->Call("PUT", "social/link", R"({"network":"GAME_CENTER","socialId":"gc-1","payload":"t"})");
    ASSERT_EQ(linked.status, 200);
    EXPECT_EQ(Body(linked)["id"], player->userId);
    EXPECT_EQ(Body(linked)["accessToken"], player->token);
    // Signing up with the network id just linked must lead back to the guest, which shows that the
    // link was stored and not merely acknowledged.
    EXPECT_EQ(Body(Raw("POST", "/signup/social", R"({"network":"GAME_CENTER","socialId":"gc-1","payload":"t"})"))["id"],
              player->userId);
    // This body names the PLAY_GAMES id that belongs to the player created at the top, so linking
    // it to the guest would give one network id two owners.
    EXPECT_EQ(player->Call("PUT", "social/link", body).status, 409);
}

} // namespace
} // namespace DevserverTests
