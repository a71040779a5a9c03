#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "devserver/core/EmbeddedServer.h"
#include "engine/net/CurlTransport.h"
#include "player/model/Player.h"
#include "player/settings/GameSettings.h"
#include "tests/server/ServerFixture.h"

namespace ServerTests {
namespace {

using namespace Game::Api::Commands;

// The same client over a real loopback socket, with libcurl, to the embedded server.
TEST_F(ServerFixture, SignUpAndStateOverALoopbackSocket)
{
    Devserver::ServerOptions options;
    options.testMode = true;
    Devserver::EmbeddedServer embedded(options, 0);
    Engine::WebTransport::SetCurrent(std::make_shared<Engine::CurlTransport>());
    Game::Settings::GameSettings::ApiUrl(embedded.Url());

    bool signedUp = false, loaded = false;
    Commands().SignUpGuest(nullptr, [&](const Game::Api::Accounts::Credentials&) { signedUp = true; });
    auto wait = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 3000 && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(wait([&] { return signedUp; })) << Engine::Testing::Dump(log());
    Commands().GetPlayerState([&](const PlayerStatePtr&) { loaded = true; });
    ASSERT_TRUE(wait([&] { return loaded; })) << Engine::Testing::Dump(log());
    EXPECT_TRUE(Game::PlayerData::Player::Instance().IsInitialized());
    EXPECT_EQ(Game::Facades::PlayerFacade::Instance().GetSoftCoins(), 300);
    // The client learnt the server's real clock from the answers.
    auto skew = Game::Utils::TimeHelper::ServerTime() - Game::Utils::DateTime::UtcNow();
    EXPECT_LT(std::abs(skew.TotalSeconds()), 1e9);
    EXPECT_TRUE(popups->shown.empty());
    // Closing the client's connections first lets the server stop at once.
    Engine::WebTransport::SetCurrent(nullptr);
}

} // namespace
} // namespace ServerTests
