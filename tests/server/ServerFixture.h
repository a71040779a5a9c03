#pragma once
// A headless game with its request queue and commands manager, talking to the local game
// server's core in process on a clock the test controls.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devserver/core/Server.h"
#include "engine/net/InProcessTransport.h"
#include "foundation/core/TimeHelper.h"
#include "server/commands/CommandsManager.h"
#include "server/commands/IPopupService.h"
#include "tests/support/HeadlessTest.h"

namespace ServerTests {

// Records popups; each one closes in the next frame with the result set for it (Ok by default).
class FakePopups : public Game::Api::Commands::IPopupService
{
public:
    using PopupResult = Game::Api::Commands::PopupResult;
    struct Shown
    {
        std::string title, message;
        std::vector<std::string> parameters;
    };
    void ShowMessage(const std::string& t, const std::string& m, Game::Api::Commands::PopupClosedCallback cb) override;
    void ShowConfirmation(const std::string& t, const std::string& m, const std::vector<std::string>& p,
                          Game::Api::Commands::PopupClosedCallback cb) override;
    void ShowNoMoreGems(Game::Api::Commands::PopupClosedCallback cb) override;
    void OpenShopTab() override { ++shopOpened; }
    void ShowWaitBlocker() override
    {
        ++blockers;
        ++blockerShows;
    }
    void HideWaitBlocker() override
    {
        if (blockers > 0)
            --blockers;
    }
    void SetWaitBlockerVisibility(bool visible) override { blockerVisible = visible; }
    void RestartApp() override { ++restarts; }

    // Closes the popups shown so far (the fixture calls it every frame).
    void CloseOpen();
    int Count(const std::string& message) const;

    std::vector<Shown> shown;
    PopupResult closeWith = PopupResult::Ok;
    bool autoClose = true;
    int blockers = 0;
    int blockerShows = 0;
    bool blockerVisible = true;
    int restarts = 0;
    int shopOpened = 0;

private:
    std::vector<Game::Api::Commands::PopupClosedCallback> open_;
};

class ServerFixture : public Engine::Testing::HeadlessTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // Whether the game runs as a debug build (the commands manager then checks the model).
    virtual bool DebugBuild() const { return false; }

    Game::Api::Commands::CommandsManager& Commands() { return *Game::Api::Commands::CommandsManager::Instance(); }
    // Frames until the predicate holds (at most the given count); true when it held.
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 200);
    // Frames until the queue is idle and no popup is open.
    void Settle(int frames = 40);
    // Signs up as a guest and fetches the player state.
    void SignUpAndLoad();
    // The state the server holds now, read with a fresh request to its core.
    nlohmann::json ServerState();
    // The client's model against the server's state (a fresh one when none is given).
    void ExpectModelMatchesServer(const nlohmann::json& state = nullptr);
    // Moves the device and server clocks on.
    void AdvanceClock(std::int64_t ms) { nowMs_ += ms; }
    std::int64_t NowMs() const { return nowMs_; }
    std::vector<Engine::WebRequestData> Sent() const { return transport_->sent(); }
    // Requests sent whose path contains the text.
    std::vector<Engine::WebRequestData> SentTo(const std::string& text) const;

    // Answers the next requests itself instead of the server (none: the server answers).
    std::function<std::optional<Engine::WebResponseData>(const Engine::WebRequestData&)> intercept;

    std::unique_ptr<Devserver::Server> server;
    std::shared_ptr<FakePopups> popups;

private:
    std::shared_ptr<Engine::InProcessTransport> transport_;
    std::int64_t nowMs_ = 1700000000000LL;
    Engine::EventToken closeHook_ = 0;
    bool debugBuildBefore_ = true;
};

inline const std::string kBase = "http://game.test/";

// Converts a client request to the server core's form.
Devserver::Request ToServerRequest(const Engine::WebRequestData& data);
Engine::WebResponseData ToWebResponse(const Devserver::Response& response);

} // namespace ServerTests
