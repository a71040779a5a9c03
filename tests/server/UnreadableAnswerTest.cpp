// Answers that cannot be read (a captive portal's page, an empty or cut body, one without what it must carry)
// to a sign-up, a state read and a command: the player sees the reload popup, the log names the answer, nothing
// empty is stored and the stored credentials stay.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/prefs/PlayerPrefs.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/Player.h"
#include "player/settings/GameSettings.h"
#include "server/commands/CommandsManager.h"
#include "tests/server/ServerFixture.h"

namespace ServerTests {
namespace {

using Game::PlayerData::Player;

// The name goes into SCOPED_TRACE, so a failure inside a loop tells which body caused it.
struct Answer
{
    const char* name;
    std::string body;
};

// Holds the bodies that all three looping tests share. The sign-up and state tests copy the list
// and add well-formed JSON that lacks what they need.
const std::vector<Answer>& Unreadable()
{
    static const std::vector<Answer> answers = {
        {"captive portal page", "<html><body><h1>Sign in to the Wi-Fi</h1></body></html>"},
        {"cut JSON", R"({"effects":[{"type":"ADD_FUNDS","funds":[{"curr)"},
    };
    return answers;
}

class UnreadableAnswerTest : public ServerFixture
{
protected:
    // Answers every request whose path holds the text with a 200 and the body.
    void AnswerWith(const std::string& path, const std::string& body)
    {
        // Path and body are captured by value because the handler outlives this call. It stays in
        // force until it is replaced or cleared, and the requests it does not match still reach
        // the server.
        intercept = [path, body](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
            if (d.url.find(path) != std::string::npos)
                return Engine::WebResponseData{200, {}, body, ""};
            return std::nullopt;
        };
    }
};

TEST_F(UnreadableAnswerTest, ASignUpAnsweredWithoutCredentialsStoresNothingAndShowsThePopup)
{
    std::vector<Answer> answers = Unreadable();
    answers.push_back({"not an object", "[1, 2, 3]"});
    answers.push_back({"empty object", "{}"});
    answers.push_back({"empty body", ""});
    answers.push_back({"empty id and token", R"({"id":"","accessToken":""})"});
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.name);
        log().Clear();
        AnswerWith("signup/guest", answer.body);
        // Popups pile up over the loop, so each round compares with the count before it and
        // expects exactly one more.
        int reloads = popups->Count("ERROR_RELOAD");
        std::string code;
        Commands().SignUpGuest(nullptr, [&](const Game::Api::Accounts::Credentials&) { code = "success"; });
        // Enough frames for the answer to arrive, the popup to show and the frame hook to close
        // it.
        Settle(20);
        EXPECT_NE(code, "success");
        EXPECT_EQ(popups->Count("ERROR_RELOAD"), reloads + 1);
        EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Http response unreadable for SignUpGuestCommand"))
            << Engine::Testing::Dump(log());
        // Checks the player in memory and the stored preferences; the keys must be absent, not
        // merely empty.
        EXPECT_FALSE(Player::Instance().IsSignedUp());
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Player::UserIdKey));
        EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Player::UserTokenKey));
    }
    // The next sign-up, answered by the server, goes through.
    intercept = nullptr;
    // Shows that the failed rounds leave the queue able to take another sign-up.
    bool signedUp = false;
    Commands().SignUpGuest(nullptr, [&](const Game::Api::Accounts::Credentials&) { signedUp = true; });
    EXPECT_TRUE(StepUntil([&] { return signedUp; }));
}

TEST_F(UnreadableAnswerTest, AStateReadAnsweredBadlyKeepsTheModelAndTheCredentials)
{
    // Runs before any answer is replaced, so the model and the credentials come from the server
    // and there is something to lose.
    SignUpAndLoad();
    const std::string userId = Player::Instance().UserId();
    const int coins = Game::Facades::PlayerFacade::Instance().GetSoftCoins();
    std::vector<Answer> answers = Unreadable();
    answers.push_back({"not an object", "[1, 2, 3]"});
    answers.push_back({"empty object", "{}"});
    answers.push_back({"empty body", ""});
    for (const Answer& answer : answers) {
        SCOPED_TRACE(answer.name);
        log().Clear();
        // Matches the "/users/<id>/state" request that GetPlayerState sends.
        AnswerWith("/state", answer.body);
        int reloads = popups->Count("ERROR_RELOAD");
        bool loaded = false;
        Commands().GetPlayerState([&](const Game::Api::Commands::PlayerStatePtr&) { loaded = true; });
        Settle(20);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(popups->Count("ERROR_RELOAD"), reloads + 1);
        EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Http response unreadable for GetPlayerStateCommand"))
            << Engine::Testing::Dump(log());
        // An unchanged balance shows that the bad answer was not applied, not even as zeros.
        EXPECT_EQ(Game::Facades::PlayerFacade::Instance().GetSoftCoins(), coins);
        EXPECT_EQ(Engine::PlayerPrefs::GetString(Player::UserIdKey, ""), userId);
        EXPECT_TRUE(Engine::PlayerPrefs::HasKey(Player::UserTokenKey));
    }
}

TEST_F(UnreadableAnswerTest, ACommandAnsweredBadlyShowsThePopupAndTheRestartReadsTheState)
{
    SignUpAndLoad();
    const std::string userId = Player::Instance().UserId();
    for (const Answer& answer : Unreadable()) {
        SCOPED_TRACE(answer.name);
        log().Clear();
        AnswerWith("blueprints/duck", answer.body);
        // Both counters grow over the loop, so they are read again in each round.
        int reloads = popups->Count("ERROR_RELOAD"), restarts = popups->restarts;
        std::string code;
        // The last callback receives the failure: a body that cannot be read arrives as code
        // "server.error", although the HTTP status was 200.
        Commands().GetBlueprint("duck", nullptr, [&](const std::string& c, const std::string&) { code = c; });
        Settle(20);
        EXPECT_EQ(code, "server.error");
        EXPECT_EQ(popups->Count("ERROR_RELOAD"), reloads + 1);
        // Closing the popup restarts the game, which reads the whole state again.
        EXPECT_EQ(popups->restarts, restarts + 1);
        EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Http response unreadable for GetBlueprintCommand"))
            << Engine::Testing::Dump(log());
        EXPECT_EQ(Engine::PlayerPrefs::GetString(Player::UserIdKey, ""), userId);
    }
}

TEST_F(UnreadableAnswerTest, AnswersOverTheLargestSizeFailWithTheirOwnErrorAndStoreNothing)
{
    // The limit is 64 * 1024 = 65536 bytes, the number the log line must name. The body of 100 *
    // 1024 = 102400 spaces exceeds it, so the size error is expected in place of the "unreadable"
    // one.
    Game::Settings::GameSettings::HttpMaxResponseBytes(64 * 1024);
    AnswerWith("signup/guest", std::string(100 * 1024, ' '));
    bool signedUp = false;
    Commands().SignUpGuest(nullptr, [&](const Game::Api::Accounts::Credentials&) { signedUp = true; });
    Settle(20);
    EXPECT_FALSE(signedUp);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Http request error: the answer is larger than 65536 bytes"))
        << Engine::Testing::Dump(log());
    // The connection popup, and a retry after it (the player cannot give up).
    EXPECT_GE(popups->Count("CONNECTION_PROBLEM") + popups->Count("NO_INTERNET"), 1);
    EXPECT_FALSE(Engine::PlayerPrefs::HasKey(Player::UserIdKey));
    // With the handler gone the pending retry reaches the server. signedUp turns true without a
    // second SignUpGuest call, which proves that the first command was kept.
    intercept = nullptr;
    EXPECT_TRUE(StepUntil([&] { return signedUp; }));
    // 8 << 20 is 8388608 bytes. The checks above are EXPECTs, which do not leave the test, so this
    // line runs even after one fails.
    Game::Settings::GameSettings::HttpMaxResponseBytes(8 << 20);
}

TEST_F(UnreadableAnswerTest, ALongAnswerIsLoggedCutWithItsSize)
{
    SignUpAndLoad();
    // Valid JSON of 11 + 200000 + 2 = 200013 characters, so the log must contain "(200013 bytes)"
    // while the text itself is cut.
    const std::string body = R"({"filler":")" + std::string(200000, 'x') + R"("})";
    AnswerWith("/preferences/", body);
    // Cleared after the sign-up and the first state read, so only lines from this command are
    // measured.
    log().Clear();
    Commands().SetPreference("k", "v");
    Settle(20);
    std::size_t longest = 0;
    // Takes the longest of all lines, so the body may not appear in full anywhere, whichever line
    // reports it.
    for (const auto& line : log().Lines())
        longest = std::max(longest, line.message.size());
    EXPECT_LT(longest, 4096u);
    EXPECT_TRUE(log().Contains("(" + std::to_string(body.size()) + " bytes)")) << Engine::Testing::Dump(log());
}

} // namespace
} // namespace ServerTests
