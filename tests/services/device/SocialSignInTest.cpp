/*
 * Signs in through the social facade on the default and the simulated platform, and checks the
 * result's state, error and credentials. Credentials from a successful sign-in are then posted to
 * a development server inside the process, to see which server mode accepts them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "devserver/core/Server.h"
#include "services/device/SocialSignIn.h"
#include "tests/support/HeadlessTest.h"

namespace {

using namespace Game::Services;

class SocialSignInTest : public Engine::Testing::HeadlessTest
{
protected:
    // The social sign-up the start-up step sends with the credentials, answered by the local server.
    int SignUpOnServer(const SocialCredentials& credentials, bool testMode)
    {
        // A server is built for each call, with testMode as the option under test, so two calls
        // with the same credentials can be compared.
        Devserver::ServerOptions options;
        options.testMode = testMode;
        Devserver::Server server(options);
        Devserver::Request request;
        request.method = "POST";
        request.path = "/signup/social";
        request.headers.emplace("Content-Type", "application/json");
        request.body = nlohmann::json{{"network", credentials.Network->Id()},
                                      {"socialId", credentials.SocialId},
                                      {"payload", credentials.Token}}
                           .dump();
        // The request goes straight to the handler with a fixed time, so no socket or real clock
        // is involved.
        auto response = server.Handle(request, 1700000000000LL);
        // The body is checked for a token on success alone; for a refusal the caller gets just the
        // status.
        if (response.status == 200) {
            EXPECT_TRUE(nlohmann::json::parse(response.body).contains("accessToken")) << response.body;
        }
        return response.status;
    }
};

TEST_F(SocialSignInTest, DefaultPlatformIsNotSupportedSoTheGameSignsUpAsGuest)
{
    SocialFacade facade(SocialFacade::PlatformFromProperties());
    auto result = facade.Login();
    // The refusal is ready at once, without running a frame.
    ASSERT_TRUE(result->IsDone());
    EXPECT_FALSE(result->Success());
    EXPECT_EQ(result->ErrorCode(), "not.supported");
    EXPECT_EQ(result->ErrorMessage(), "Play games not supported");

    auto dummy = DummySocialAdapter().Login(false);
    EXPECT_EQ(dummy->ErrorCode(), "not.supported");
}

TEST_F(SocialSignInTest, SimulatedSignInIsTakenByTestModeServerOnly)
{
    auto platform = std::make_shared<SimulatedGameServicesPlatform>();
    SocialFacade facade(platform);
    auto result = facade.Login();
    // An assertion, since the credentials read below exist only after a success.
    ASSERT_TRUE(result->IsDone() && result->Success()) << result->ErrorMessage();
    const SocialCredentials credentials = result->Data();
    EXPECT_EQ(credentials.Network->Id(), "PLAY_GAMES");
    EXPECT_FALSE(credentials.SocialId.empty());
    EXPECT_FALSE(credentials.Token.empty());

    EXPECT_EQ(SignUpOnServer(credentials, true), 200);
    EXPECT_EQ(SignUpOnServer(credentials, false), 403);

    // Already signed in: the same credentials at once, no new sign-in.
    auto again = facade.Login();
    EXPECT_TRUE(again->Success());
    EXPECT_EQ(again->Data().SocialId, credentials.SocialId);
    // The count stays at 1 because the second login did not reach the platform.
    EXPECT_EQ(platform->authentications, 1);
}

TEST_F(SocialSignInTest, FailedOrTokenlessSignInFails)
{
    auto platform = std::make_shared<SimulatedGameServicesPlatform>();
    platform->refuse = true;
    // Each attempt uses a new facade over the same platform, so no earlier login is remembered.
    auto refused = SocialFacade(platform).Login();
    EXPECT_EQ(refused->ErrorCode(), "failure");
    EXPECT_EQ(refused->ErrorMessage(), "Sign-in cancelled");

    // Refusal is switched off so that the missing token alone causes the failure. The code is
    // again "failure"; the message tells the two apart.
    platform->refuse = false;
    platform->withToken = false;
    auto tokenless = SocialFacade(platform).Login();
    EXPECT_EQ(tokenless->ErrorCode(), "failure");
    EXPECT_EQ(tokenless->ErrorMessage(), "Could not get PLAY_GAMES credentials");
}

} // namespace
