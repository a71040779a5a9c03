// A server error while the player state loads at start-up: the reload popup, the restart, the
// restart graph, and the map in the end. The game runs in this process against the local server core.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/GameProgram.h"
#include "devserver/core/Server.h"
#include "engine/net/InProcessTransport.h"
#include "engine/net/WebTransport.h"
#include "player/model/Player.h"
#include "presentation/ui/UIManager.h"
#include "presentation/ui/UIPopup.h"
#include "server/commands/ClientServices.h"
#include "tests/support/HeadlessTest.h"
#include "tests/support/InProcessServer.h"

namespace {

class ServerErrorRestartTest : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        Devserver::ServerOptions options;
        options.databasePath = dataPath() + "/devserver.db";
        server = std::make_unique<Devserver::Server>(options);
        transport = std::make_shared<Engine::InProcessTransport>(
            [this](const Engine::WebRequestData& data) -> std::optional<Engine::WebResponseData> {
                Engine::WebResponseData out;
                if (failPlayerState > 0 && data.method == "GET" && data.url.find("/state?") != std::string::npos) {
                    --failPlayerState;
                    out.status = 500;
                    out.body = R"({"error":"internal","message":"broken"})";
                    return out;
                }
                return Engine::Testing::HandleInProcess(*server, data, 1798400000000);
            });
        Engine::WebTransport::SetCurrent(transport);
    }
    void TearDown() override
    {
        program.reset();
        Engine::WebTransport::SetCurrent(nullptr);
        HeadlessTest::TearDown();
        Game::PlayerData::Player::DestroyInstance();
    }

    // Ticks the game, pressing Ok on any open popup, until it is in the state or the limit is reached.
    bool RunUntil(const std::string& state, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (program->StateName() == state)
                return true;
            program->Tick(1.0f / 60.0f);
            if (Corvane::UI::UIManager::IsReady())
                for (Corvane::UI::UIPopup* popup : Corvane::UI::UIManager::Instance()->ActivePopups())
                    if (popup->State() == Corvane::UI::UIState::Open)
                        popup->OnOkButtonClicked();
        }
        return program->StateName() == state;
    }

    std::unique_ptr<Devserver::Server> server;
    std::shared_ptr<Engine::InProcessTransport> transport;
    std::unique_ptr<Game::Program::GameProgram> program;
    int failPlayerState = 1;
};

TEST_F(ServerErrorRestartTest, AServerErrorOnThePlayerStateReloadsTheGameAndReachesMain)
{
    Game::Program::ProgramOptions options;
    options.server = "http://game.test/";
    options.dataDir = dataPath();
    program = std::make_unique<Game::Program::GameProgram>(options);
    std::ostringstream err;
    ASSERT_TRUE(program->Start(err)) << err.str();
    ASSERT_TRUE(RunUntil("Main", 600)) << Engine::Testing::Dump(log());
    EXPECT_EQ(failPlayerState, 0);
    EXPECT_TRUE(log().Contains("Popup ERROR: ERROR_RELOAD"));
    EXPECT_TRUE(log().Contains("Restarting the game"));
    // Before the first start-up completed the start-up graph runs again; the packaged files are not read twice.
    EXPECT_EQ(log().CountContaining("Executing loading tasks"), 2);
    EXPECT_EQ(log().CountContaining("Running GetPlayerStateLoadingTask"), 2);
    EXPECT_EQ(log().CountContaining("Loading tasks completed"), 1);
    EXPECT_EQ(log().CountContaining("Game state Main"), 1);
    EXPECT_TRUE(Game::PlayerData::Player::Instance().IsSignedUp());

    // Once the game has started, a server error restarts with the short graph: sign-up and player state.
    log().Clear();
    failPlayerState = 1;
    Game::Api::Commands::ClientServices::RestartApp();
    ASSERT_EQ(program->StateName(), "Loading");
    ASSERT_TRUE(RunUntil("Main", 600)) << Engine::Testing::Dump(log());
    EXPECT_EQ(failPlayerState, 0);
    EXPECT_EQ(log().CountContaining("Popup ERROR: ERROR_RELOAD"), 1);
    EXPECT_EQ(log().CountContaining("Restarting the game"), 2); // the call above, then the popup's
    EXPECT_EQ(log().CountContaining("Running SignUpLoadingTask"), 2);
    EXPECT_EQ(log().CountContaining("Running GetPlayerStateLoadingTask"), 2);
    EXPECT_EQ(log().CountContaining("Running LoadSettingsLoadingTask"), 0);
    EXPECT_EQ(log().CountContaining("Running CacheBlueprintsLoadingTask"), 0);
    EXPECT_EQ(log().CountContaining("Game state Main"), 1);
    EXPECT_FALSE(Game::PlayerData::Player::Instance().Map()->Islands().empty());
}

} // namespace
