/*
 * Exercises the client's command layer end to end: a test issues commands, lets the fixture's
 * frames run, then compares what was sent, what the player model holds and what the server stored.
 * Each test but the URL one begins with SignUpAndLoad, since user paths need an id and a token.
 * The intercept hook sees each request first and may answer in the server's place; returning
 * nullopt lets the request go on to the server. The popups object counts messages, blockers and
 * restarts, and its autoClose flag decides whether a popup holds up the queue. Hooks capture test
 * locals by reference, so they are valid only while those locals live.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/net/NetworkReachability.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/routines/RoutineScheduler.h"
#include "foundation/core/EnvironmentUtils.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/Player.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"
#include "server/commands/ClientServices.h"
#include "server/commands/RequestsManager.h"
#include "server/commands/UrlBuilder.h"
#include "tests/server/ServerFixture.h"

namespace ServerTests {
namespace {

using namespace Game::Api::Commands;
using Game::PlayerData::Player;

// Returns a marker instead of an empty string when the name is not found, so a missing header can
// be told from an empty one. Names are compared exactly, including case.
std::string Header(const Engine::WebRequestData& d, const std::string& name)
{
    for (auto& [n, v] : d.headers)
        if (n == name)
            return v;
    return "<none>";
}

class CommandFlowTest : public ServerFixture
{
protected:
    Game::Facades::PlayerFacade& Facade() { return Game::Facades::PlayerFacade::Instance(); }
};

TEST_F(CommandFlowTest, SignUpThenPlayerStateFillsTheModel)
{
    SignUpAndLoad();
    Player& player = Player::Instance();
    ASSERT_TRUE(player.IsSignedUp());
    EXPECT_EQ(Engine::PlayerPrefs::GetString(Player::UserIdKey, ""), player.UserId());
    EXPECT_TRUE(player.IsInitialized());
    // Read after loading, so the level and challenge are compared with the server's own record
    // instead of fixed numbers.
    auto state = ServerState();
    EXPECT_EQ(Facade().GetSoftCoins(), 300);
    EXPECT_EQ(Facade().GetHardCoins(), 30);
    EXPECT_EQ(player.UserLevel(), state["level"]["value"].get<int>());
    // Fatal on null, because the next check dereferences the stage.
    ASSERT_NE(Facade().GetMapStage("island1-stage1"), nullptr);
    EXPECT_EQ(Facade().GetMapStage("island1-stage1")->State, Game::PlayerData::StageState::Activated);
    // The state's challenge is held and its blueprint id is the server's.
    ASSERT_TRUE(Facade().RandomChallengeAvailable());
    EXPECT_EQ(Facade().GetRandomChallenge()->BlueprintId().value_or(""),
              state["challenge"]["blueprintId"].get<std::string>());

    auto signups = SentTo("signup/guest");
    ASSERT_EQ(signups.size(), 1u);
    EXPECT_EQ(signups[0].url, kBase + "signup/guest?language=en");
    EXPECT_EQ(Header(signups[0], "Melko-Platform"), "android");
    // The id starts with the user id and a dash, so an empty user id leaves the dash as the first
    // character.
    EXPECT_EQ(Header(signups[0], "Melko-Request-Id").substr(0, 1), "-"); // no user id before sign-up
    // An exact match, so the fixture's clock must still read what it did when the sign-up went
    // out.
    EXPECT_EQ(Header(signups[0], "Melko-Client-Time"), std::to_string(NowMs()));
    EXPECT_EQ(Header(signups[0], "Content-Type"), "application/json");
    auto states = SentTo("/state");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].url,
              kBase + "users/" + player.UserId() + "/state?access_token=" + player.UserToken() + "&language=en");
    // rfind with position 0 can match only at the very start, so a result of 0 means the id begins
    // with the user id and a dash.
    EXPECT_EQ(Header(states[0], "Melko-Request-Id").rfind(player.UserId() + "-", 0), 0u);
    // The marker from Header shows that the state request has no such header at all, unlike the
    // sign-up request above.
    EXPECT_EQ(Header(states[0], "Content-Type"), "<none>");
    // The token never reaches the log.
    EXPECT_FALSE(log().Contains(player.UserToken())) << Engine::Testing::Dump(log());
    EXPECT_TRUE(log().Contains("Send http request for GetPlayerStateCommand"));
}

TEST_F(CommandFlowTest, UrlBuildingTable)
{
    // One row: a path template, the values for its numbered placeholders, and the full URL they
    // must give.
    struct Case
    {
        std::string path;
        std::vector<std::string> args;
        std::string expected;
    };
    // Before sign-up the placeholders stay, so only free paths can be built.
    EXPECT_EQ(UrlBuilder::Build("blueprints/{0}", {"duck"}), kBase + "blueprints/duck?language=en");
    EXPECT_THROW(UrlBuilder::Build("users/{userId}/state?access_token={accessToken}", {}), UrlBuilder::FormatException);

    // The slash in the token is deliberate: it must come out as t%2Fk in the query, or it would be
    // sent unescaped.
    Facade().SignUp("u1", "t/k", nullptr);
    ClientServices::SetUserLanguage([] { return std::string("pt"); });
    // The language joins with an ampersand when the template already has a query and with a
    // question mark when it has none. In the third row the value's slash, braces, question mark
    // and equals sign are all escaped, so its {1} is never treated as a placeholder. The last
    // row's leading slash must not double the one that ends the base.
    const Case cases[] = {
        {"users/{userId}/spots/{0}/activate?access_token={accessToken}",
         {"s7"},
         kBase + "users/u1/spots/s7/activate?access_token=t%2Fk&language=pt"},
        {"users/{userId}/inventory/{0}/place/{1}?access_token={accessToken}",
         {"cat", "spot 2"},
         kBase + "users/u1/inventory/cat/place/spot%202?access_token=t%2Fk&language=pt"},
        // An id cannot change the path or smuggle in a placeholder.
        {"blueprints/{0}", {"../{1}?x=1"}, kBase + "blueprints/..%2F%7B1%7D%3Fx%3D1?language=pt"},
        {"/signup/guest", {}, kBase + "signup/guest?language=pt"},
    };
    for (auto& c : cases)
        EXPECT_EQ(UrlBuilder::Build(c.path, c.args), c.expected) << c.path;
    // The base address is read at each build, so a change applies to the next URL without any
    // other set-up.
    Game::Settings::GameSettings::ApiUrl(std::string("http://other/api/"));
    EXPECT_EQ(UrlBuilder::Build("blueprints", {}), "http://other/api/blueprints?language=pt");
}

TEST_F(CommandFlowTest, RequestsAreSerialAndA503IsRetriedWithTheSameId)
{
    SignUpAndLoad();
    int attempts = 0;
    // The URL test comes first in the condition, so other requests do not use up the single 503.
    // The first try of this preference is answered busy; its retry finds attempts at 1 and goes on
    // to the server.
    intercept = [&](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
        if (d.url.find("preferences/first") != std::string::npos && attempts++ == 0)
            return Engine::WebResponseData{503, {}, "busy", ""};
        return std::nullopt;
    };
    // A popup that stays open keeps the failed request at the head of the queue, which makes the
    // waiting visible.
    popups->autoClose = false;
    // Sign-up and loading have already sent requests, so later counts are taken relative to this
    // one.
    std::size_t before = Sent().size();
    Commands().SetPreference("first", "1");
    Commands().SetPreference("second", "2");
    Settle(10);
    // The first request waits behind the connection popup, and the second waits behind it.
    EXPECT_EQ(popups->Count("CONNECTION_PROBLEM"), 1);
    EXPECT_EQ(Sent().size(), before + 1);
    // Lets the open popup close, after which the first request is sent again and the second gets
    // its turn.
    popups->autoClose = true;
    Settle(20);
    auto first = SentTo("preferences/first");
    ASSERT_EQ(first.size(), 2u);
    // A retry repeats the id and time of the first try; a fresh id would make it look like a new
    // request.
    EXPECT_EQ(Header(first[0], "Melko-Request-Id"), Header(first[1], "Melko-Request-Id"));
    EXPECT_EQ(Header(first[0], "Melko-Client-Time"), Header(first[1], "Melko-Client-Time"));
    auto all = Sent();
    // Three sends in all: the refused try, its retry, then the second preference, which therefore
    // sits at index before + 2.
    ASSERT_EQ(all.size(), before + 3);
    EXPECT_NE(all[before + 2].url.find("preferences/second"), std::string::npos);
    EXPECT_EQ(ServerState()["preferences"]["first"], "1");
    EXPECT_EQ(ServerState()["preferences"]["second"], "2");
}

TEST_F(CommandFlowTest, WaitingCommandsHoldNoRoutineOfTheirOwn)
{
    SignUpAndLoad();
    auto& routines = Engine::RoutineScheduler::Get();
    // Running routines one frame after queuing a number of commands.
    auto runningWith = [&](int count) {
        for (int i = 0; i < count; ++i)
            Commands().SetPreference("key" + std::to_string(i), "v");
        Step(1);
        std::size_t running = routines.runningCount();
        Settle(3 * count + 10);
        return running;
    };
    std::size_t idle = routines.runningCount();
    std::size_t few = runningWith(3);
    std::size_t many = runningWith(60);
    // Equal counts for 3 and 60 commands show that the number of routines does not grow with the
    // queue; at most one is added to the idle count.
    EXPECT_EQ(few, many);
    EXPECT_LE(many, idle + 1);
    EXPECT_EQ(ServerState()["preferences"]["key59"], "v");
    EXPECT_EQ(RequestsManager::Instance()->QueuedCount(), 0u);
}

TEST_F(CommandFlowTest, ThrowingSuccessCallbackFailsItsCommandAndTheQueueGoesOn)
{
    SignUpAndLoad();
    std::string code;
    // The exception is thrown by the caller's own success callback, after the server has accepted
    // the command. The failure callback then gets the code "exception" with the exception's text,
    // joined here so that one comparison covers both.
    Commands().CompleteStage(
        "island1-stage1", [](const EffectList&) { throw std::runtime_error("caller broke"); },
        [&](const std::string& c, const std::string& m) { code = c + ":" + m; });
    bool placed = false;
    // Queued behind the failing command, so its callback can run only if the queue survived the
    // exception.
    Commands().ActivateSpot("island1-spot1", nullptr, [&] { placed = true; });
    EXPECT_TRUE(StepUntil([&] { return placed; }));
    EXPECT_EQ(code, "exception:caller broke");
    EXPECT_TRUE(log().Contains(Engine::LogType::Exception, "caller broke"));
    // The blocker must be released on the exception path too, or input would stay blocked.
    EXPECT_EQ(popups->blockers, 0);
}

TEST_F(CommandFlowTest, NoInternetShowsItsOwnMessage)
{
    SignUpAndLoad();
    Engine::Reachability::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    int attempts = 0;
    // Status 0 with an error text stands for a request that got no HTTP answer. Only the first
    // request sent fails this way, whatever its URL; the retry reaches the server.
    intercept = [&](const Engine::WebRequestData&) -> std::optional<Engine::WebResponseData> {
        if (attempts++ == 0)
            return Engine::WebResponseData{0, {}, "", "Could not resolve host"};
        return std::nullopt;
    };
    bool done = false;
    // Refused on the client before sending, so it does not use up the one simulated failure, which
    // is left for the preference below.
    Commands().ActivateStage("island1-stage2", nullptr, [&] { done = true; });
    Settle(30);
    EXPECT_EQ(popups->Count("NO_INTERNET"), 0); // the stage is locked: nothing was sent
    Commands().SetPreference("k", "v");
    Settle(30);
    EXPECT_EQ(popups->Count("NO_INTERNET"), 1);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "Http request error: Could not resolve host"));
    EXPECT_FALSE(done);
}

TEST_F(CommandFlowTest, ServerErrorShowsReloadAndRestarts)
{
    SignUpAndLoad();
    intercept = [&](const Engine::WebRequestData&) -> std::optional<Engine::WebResponseData> {
        return Engine::WebResponseData{500, {}, "broken", ""};
    };
    std::string code, message;
    // For a 500 the failure callback receives the code "server.error" and the response body as its
    // message.
    Commands().GetBlueprint("duck", nullptr, [&](const std::string& c, const std::string& m) {
        code = c;
        message = m;
    });
    Settle(20);
    EXPECT_EQ(code, "server.error");
    EXPECT_EQ(message, "broken");
    EXPECT_EQ(popups->Count("ERROR_RELOAD"), 1);
    EXPECT_EQ(popups->restarts, 1);
    // A 500 is not retried.
    EXPECT_EQ(SentTo("blueprints/duck").size(), 1u);
    // Ordinary server errors keep the credentials.
    EXPECT_TRUE(Player::Instance().IsSignedUp());
}

TEST_F(CommandFlowTest, RefusedCredentialsAreKeptThroughThePopupAndTheRestart)
{
    SignUpAndLoad();
    // A copy, so the later comparisons still hold the original id if the player object changes.
    const std::string userId = Player::Instance().UserId();
    intercept = [&](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
        // Only user paths are refused. A fresh guest sign-up would still succeed, so a client that
        // dropped its account would show up below as a changed id.
        if (d.url.find("/users/") != std::string::npos)
            return Engine::WebResponseData{401, {}, "unknown user", ""};
        return std::nullopt;
    };
    Commands().SetPreference("k", "v");
    Settle(20);
    EXPECT_EQ(popups->Count("ERROR_RELOAD"), 1);
    EXPECT_EQ(popups->restarts, 1);
    // One misrouted or spoofed 401 must not cost the player the account.
    EXPECT_TRUE(Player::Instance().IsSignedUp());
    // Both the model and the stored preferences are checked, since losing either one would lose
    // the account.
    EXPECT_EQ(Engine::PlayerPrefs::GetString(Player::UserIdKey, ""), userId);
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(Player::UserTokenKey));
    // Once the server takes the token again, the same player's requests go through.
    intercept = nullptr;
    bool loaded = false;
    Commands().GetPlayerState([&](const Game::Api::Commands::PlayerStatePtr&) { loaded = true; });
    EXPECT_TRUE(StepUntil([&] { return loaded; }));
    EXPECT_EQ(Player::Instance().UserId(), userId);
}

TEST_F(CommandFlowTest, RuleRefusalsOnUserPathsKeepTheCredentials)
{
    // The server refuses rules with 403; only a 401 says the token is not this user's.
    for (const char* body :
         {R"({"error":"stage_locked","message":"The stage is locked"})",
          R"({"error":"social_unverified","message":"Social sign-in tokens are accepted only in test mode"})"}) {
        // Names the body in failure messages, as both passes run the same checks.
        SCOPED_TRACE(body);
        SignUpAndLoad();
        std::string userId = Player::Instance().UserId();
        intercept = [&](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
            if (d.url.find("/users/") != std::string::npos)
                return Engine::WebResponseData{403, {}, body, ""};
            return std::nullopt;
        };
        // The popup counter carries over from the first pass to the second, so the check below is
        // for an increase of one.
        int restarts = popups->restarts;
        Commands().SetPreference("k", "v");
        Settle(20);
        EXPECT_EQ(popups->restarts, restarts + 1);
        EXPECT_TRUE(Player::Instance().IsSignedUp());
        EXPECT_EQ(Engine::PlayerPrefs::GetString(Player::UserIdKey, ""), userId);
        EXPECT_TRUE(Engine::PlayerPrefs::HasKey(Player::UserTokenKey));
        // The hook must be cleared before the next pass, or that pass's own loading would get the
        // 403. It also refers to this pass's body.
        intercept = nullptr;
        // Drops the identity in memory, and the next line drops the stored one, so the second pass
        // signs up as a new player.
        Game::PlayerData::Player::DestroyInstance();
        Engine::PlayerPrefs::DeleteAll();
    }
}

TEST_F(CommandFlowTest, RequiredVersionShowsForcedUpdateThenRetries)
{
    SignUpAndLoad();
    ClientServices::SetAppUrl([] { return std::string("market://game"); });
    server->SetRequiredVersion("99.0.0");
    popups->autoClose = false;
    bool done = false;
    // This request is refused for its version and held by the popup; the challenge request waits
    // behind it.
    Commands().SetPreference("k", "v");
    Commands().GetRandomChallenge([&](const ChallengePtr&) { done = true; });
    Settle(10);
    EXPECT_EQ(popups->Count("FORCED_UPDATE"), 1);
    // The requirement is lifted before the popup may close, otherwise the retry would be refused
    // again.
    server->SetRequiredVersion("");
    popups->autoClose = true;
    EXPECT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(Engine::Application::lastOpenedURL(), "market://game");
    EXPECT_EQ(popups->Count("ERROR_RELOAD"), 0);
    // One refused send and one retry; the command is not lost to the update popup.
    EXPECT_EQ(SentTo("preferences/k").size(), 2u);
}

TEST_F(CommandFlowTest, SuggestedVersionIsOfferedOncePerValueAndServerTimeIsLearnt)
{
    SignUpAndLoad();
    server->SetSuggestedVersion("2.0.0");
    server->SetClockOffset(60000);
    // All three answers suggest the same version, but only the first brings up the popup; the
    // value is then remembered in the preferences.
    for (int i = 0; i < 3; ++i)
        Commands().SetPreference("k", std::to_string(i));
    Settle(30);
    EXPECT_EQ(popups->Count("UPDATE"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetString("suggestedVersion", ""), "2.0.0");
    // The server's clock runs 60000 ms ahead, and the client's idea of server time must move by
    // exactly that much.
    EXPECT_EQ(Game::Utils::TimeHelper::GetTimestamp(Game::Utils::TimeHelper::ServerTime()), NowMs() + 60000);
    server->SetSuggestedVersion("2.1.0");
    Commands().SetPreference("k", "x");
    Settle(10);
    // The count is cumulative: one popup for 2.0.0 and one for 2.1.0.
    EXPECT_EQ(popups->Count("UPDATE"), 2);

    // An empty or unreadable server time leaves the clock alone.
    intercept = [&](const Engine::WebRequestData&) -> std::optional<Engine::WebResponseData> {
        Engine::WebResponseData r{200, {}, "", ""};
        r.headers["Melko-Server-Time"] = "soon";
        return r;
    };
    Commands().SetPreference("k", "y");
    Settle(10);
    EXPECT_EQ(Game::Utils::TimeHelper::GetTimestamp(Game::Utils::TimeHelper::ServerTime()), NowMs() + 60000);
}

TEST_F(CommandFlowTest, UnreadablePlayerStateShowsReloadInsteadOfHanging)
{
    SignUpAndLoad();
    // The body is well-formed JSON, so the failure comes from reading its contents as a player
    // state, not from parsing the text.
    intercept = [&](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
        if (d.url.find("/state") != std::string::npos)
            return Engine::WebResponseData{200, {}, R"({"inventory":{"models":[{"id":"x","rarity":"SHINY"}]}})", ""};
        return std::nullopt;
    };
    bool loaded = false;
    Commands().GetPlayerState([&](const PlayerStatePtr&) { loaded = true; });
    Settle(20);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(popups->Count("ERROR_RELOAD"), 1);
    EXPECT_EQ(popups->restarts, 1);
    // What was stored is kept.
    EXPECT_EQ(Facade().GetSoftCoins(), 300);
}

TEST_F(CommandFlowTest, AnswersAreReadInDocumentOrder)
{
    // A later member for the same rarity replaces an earlier one: the answer's text keeps its order.
    SignUpAndLoad();
    // Takes the server's real answer and swaps only the sell prices, so the rest of the state
    // stays readable.
    intercept = [&](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
        if (d.url.find("/state") == std::string::npos)
            return std::nullopt;
        Engine::WebResponseData answer = ToWebResponse(server->Handle(ToServerRequest(d), NowMs()));
        // The ordered variant keeps members as the server wrote them; the default JSON type would
        // sort them by key.
        auto doc = nlohmann::ordered_json::parse(answer.body);
        // Emptied first to leave a known piece of text to replace. The repeated rarities are
        // spliced in as text, and if the marker were not found, replace would throw and fail the
        // test.
        doc["inventory"]["sellPrices"] = nlohmann::ordered_json::object();
        std::string body = doc.dump();
        const std::string empty = R"("sellPrices":{})";
        body.replace(body.find(empty), empty.size(),
                     R"("sellPrices":{"common":5,"rare":1,"Rare":77,"EXCEPTIONAL":2,"exceptional":9})");
        answer.body = body;
        return answer;
    };
    PlayerStatePtr state;
    Commands().GetPlayerState([&](const PlayerStatePtr& s) { state = s; });
    // Fatal on timeout, because the checks below dereference the state.
    ASSERT_TRUE(StepUntil([&] { return state != nullptr; }));
    using Game::Data::Player::Inventory::ModelRarity;
    EXPECT_EQ(state->Inventory->GetItemSellPrice(ModelRarity::COMMON), 5);
    // Key case is ignored, so "rare":1 is overwritten by the later "Rare":77. This is the telling
    // case: sorted keys put capitals first and would end on 1, while the exceptional price is 9 in
    // either order.
    EXPECT_EQ(state->Inventory->GetItemSellPrice(ModelRarity::RARE), 77);
    EXPECT_EQ(state->Inventory->GetItemSellPrice(ModelRarity::EXCEPTIONAL), 9);
}

TEST_F(CommandFlowTest, UnreadableAnswerFailsAsAServerErrorAndDropsItsBlocker)
{
    SignUpAndLoad();
    // The status says success but the body cannot be parsed, and the command must still fail with
    // the same code as a 500.
    intercept = [&](const Engine::WebRequestData&) -> std::optional<Engine::WebResponseData> {
        return Engine::WebResponseData{200, {}, "{not json", ""};
    };
    std::string code;
    Commands().CompleteStage("island1-stage1", nullptr, [&](const std::string& c, const std::string&) { code = c; });
    Settle(20);
    EXPECT_EQ(code, "server.error");
    EXPECT_EQ(popups->Count("ERROR_RELOAD"), 1);
    EXPECT_EQ(popups->blockers, 0);
    // The blocker was shown once and released, so the zero above does not merely mean it never
    // appeared.
    EXPECT_EQ(popups->blockerShows, 1);
}

TEST_F(CommandFlowTest, MalformedBlueprintAnswerFailsTheRequest)
{
    SignUpAndLoad();
    // Valid JSON whose voxel at 5|5|5 lies outside the 1 by 1 by 1 size. The command fails with
    // "exception", unlike unparsable text, which gives "server.error" in the test above.
    intercept = [&](const Engine::WebRequestData&) -> std::optional<Engine::WebResponseData> {
        return Engine::WebResponseData{200,
                                       {},
                                       R"({"id":"duck","size":{"x":1,"y":1,"z":1},"palette":["FF0000"],
            "voxels":[{"position":"5|5|5","color":0}]})",
                                       ""};
    };
    std::string code;
    bool got = false;
    Commands().GetBlueprint(
        "duck", [&](const BlueprintPtr&) { got = true; }, [&](const std::string& c, const std::string&) { code = c; });
    Settle(20);
    EXPECT_FALSE(got);
    EXPECT_EQ(code, "exception");
}

TEST_F(CommandFlowTest, CheatHandlerGivesUpQuietly)
{
    SignUpAndLoad();
    // Gives the two cheats different failures: the challenge gets no HTTP answer, while adding
    // funds gets a 500. Ordinary commands would show a popup for either one; here neither does,
    // and the challenge is sent only once.
    intercept = [&](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
        if (d.url.find("cheats/challenge") != std::string::npos)
            return Engine::WebResponseData{0, {}, "", "refused"};
        return Engine::WebResponseData{500, {}, "no", ""};
    };
    Commands().AddFunds("coins", 100);
    std::string code;
    Commands().GetCustomChallenge("duck", nullptr, nullptr,
                                  [&](const std::string& c, const std::string&) { code = c; });
    Settle(30);
    EXPECT_EQ(code, "connection.error");
    EXPECT_TRUE(popups->shown.empty());
    EXPECT_EQ(popups->restarts, 0);
    EXPECT_EQ(SentTo("cheats/challenge").size(), 1u);
    EXPECT_EQ(popups->blockers, 0);
}

TEST_F(CommandFlowTest, CheatsAddFundsThroughEffectsAndAreRefusedOnProd)
{
    SignUpAndLoad();
    Commands().AddFunds("gems", 25);
    Settle(10);
    // The player starts with 30 hard coins, and 25 more make 55.
    EXPECT_EQ(Facade().GetHardCoins(), 55);
    // Searches the funds as text, so the check does not depend on how they are laid out.
    EXPECT_EQ(ServerState()["vault"]["funds"].dump().find("55") != std::string::npos, true);

    // From here on the profile is production, where both cheats must be turned down before
    // anything is sent.
    Game::Utils::EnvironmentUtils::SetProfileProvider([] { return std::string("Prod"); });
    std::optional<RejectCause> cause;
    std::size_t before = Sent().size();
    Commands().GetCustomChallenge(
        "duck", [&](const ValidationPtr& v) { cause = v->Success() ? std::nullopt : std::optional(v->Cause()); },
        nullptr, nullptr);
    Commands().AddFunds("gems", 25);
    Settle(10);
    // An empty optional never equals a value, so this also fails if the validation callback did
    // not run.
    EXPECT_EQ(cause, RejectCause::NotAllowed);
    EXPECT_EQ(Sent().size(), before);
}

} // namespace
} // namespace ServerTests
