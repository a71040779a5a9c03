// The client against the local game server through a network that fails about 30% of requests.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>
#include <set>

#include "engine/prefs/PlayerPrefs.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/InventoryItem.h"
#include "player/model/Player.h"
#include "player/model/PlayerCapsules.h"
#include "player/model/PlayerInventory.h"
#include "player/model/PlayerMap.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"
#include "server/commands/RequestsManager.h"
#include "server/endpoints/CapsuleTapFlows.h"
#include "tests/server/ServerFixture.h"

namespace ServerTests {
namespace {

using namespace Game::Api::Commands;
using Game::PlayerData::CapsuleSlotStatus;
using Game::PlayerData::CapsuleTapFlows;
using Game::PlayerData::Player;

constexpr unsigned kSeed = 20261227;
constexpr int kCommands = 1000;

enum class Fault
{
    None,
    Unavailable, // 503, not handled by the server
    Internal,    // 500, not handled by the server
    Refused,     // no connection
    Lost,        // handled by the server, the answer never arrives
};

struct Counts
{
    int requests = 0, failable = 0, failed = 0, unavailable = 0, internal = 0, refused = 0, lost = 0;
    int commands = 0, rejected = 0, restarts = 0;
};

class FailingNetworkTest : public ServerFixture
{
protected:
    Game::Facades::PlayerFacade& Facade() { return Game::Facades::PlayerFacade::Instance(); }

    void SetUp() override
    {
        ServerFixture::SetUp();
        intercept = [this](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
            return Carry(d);
        };
    }

    // 30% of requests fail: single faults and short outages of several requests in a row. Cheat requests
    // pass: the debug tool gives up quietly on any failure by design.
    Fault Pick(const Engine::WebRequestData& d)
    {
        if (!failing || d.url.find("/cheats/") != std::string::npos)
            return Fault::None;
        ++counts.failable;
        std::uniform_real_distribution<double> unit(0, 1);
        if (outage == 0 && unit(rng) < 0.025)
            outage = std::uniform_int_distribution<int>(2, 6)(rng);
        bool fail = outage > 0 || unit(rng) < 0.23;
        if (outage > 0)
            --outage;
        if (!fail)
            return Fault::None;
        return static_cast<Fault>(std::uniform_int_distribution<int>(1, 4)(rng));
    }

    std::optional<Engine::WebResponseData> Carry(const Engine::WebRequestData& d)
    {
        ++counts.requests;
        lastRequestFrame = frame;
        Fault fault = Pick(d);
        if (fault != Fault::None)
            ++counts.failed;
        switch (fault) {
        case Fault::Unavailable:
            ++counts.unavailable;
            return Engine::WebResponseData{503, {}, R"({"error":"unavailable"})", ""};
        case Fault::Internal:
            ++counts.internal;
            stale = true;
            return Engine::WebResponseData{500, {}, R"({"error":"internal_error"})", ""};
        case Fault::Refused:
            ++counts.refused;
            return Engine::WebResponseData{0, {}, "", "Connection refused"};
        default:
            break;
        }
        handled.push_back({d, NowMs()});
        auto response = ToWebResponse(server->Handle(ToServerRequest(d), NowMs()));
        if (response.status / 100 != 2) {
            std::string line = d.method + " " + d.url + " " + std::to_string(response.status) + " " + response.body;
            if (stale)
                refusedAfterServerError[ToServerRequest(d).Header("Melko-Request-Id")] = line;
            else
                refusals.push_back(line);
        }
        if (fault == Fault::Lost) {
            ++counts.lost;
            return Engine::WebResponseData{0, {}, "", "Operation timed out"};
        }
        return response;
    }

    // No request for a few frames and none waiting: every command has its final outcome.
    bool Quiet() const { return RequestsManager::Instance()->QueuedCount() == 0 && frame - lastRequestFrame > 5; }
    void Frame()
    {
        ++frame;
        Step();
    }
    void WaitQuiet()
    {
        for (int i = 0; i < 2000 && !Quiet(); ++i)
            Frame();
        ASSERT_TRUE(Quiet());
    }

    // What the game does when the reload popup closes: empty the model, sign in again, fetch the state.
    void Restart()
    {
        while (popups->restarts > restartsDone) {
            restartsDone = popups->restarts;
            ++counts.restarts;
            WaitQuiet();
            Player::Instance().Restart();
            if (!Player::Instance().IsSignedUp()) {
                accountLost = true;
                return;
            }
            bool loaded = false;
            Commands().GetPlayerState([&](const PlayerStatePtr&) { loaded = true; });
            for (int i = 0; i < 2000 && !loaded && popups->restarts == restartsDone; ++i)
                Frame();
            WaitQuiet();
            if (loaded && popups->restarts == restartsDone)
                stale = false;
        }
    }

    template <typename T> const T& PickOne(const std::vector<T>& list)
    {
        return list[std::uniform_int_distribution<std::size_t>(0, list.size() - 1)(rng)];
    }

    ValidationCallback CountRejection()
    {
        return [this](const ValidationPtr& v) { counts.rejected += !v->Success(); };
    }

    // One player action, as the game's screens would start it; false when there was nothing to do.
    bool Act()
    {
        auto& map = *Facade().GetPlayer().Map();
        auto& capsules = *Facade().GetPlayer().Capsules();
        int roll = std::uniform_int_distribution<int>(0, 99)(rng);
        if (roll < 18) {
            Facade().RemoveNextRandomChallenge();
            bool won = std::uniform_int_distribution<int>(0, 9)(rng) < 7;
            Commands().CompleteChallenge(won, std::uniform_int_distribution<int>(5, 90)(rng), nullptr);
            return true;
        }
        if (roll < 26) {
            Commands().ActivateStage(PickOne(map.Stages())->Id, CountRejection(), nullptr);
            return true;
        }
        if (roll < 34) {
            Commands().ActivateSpot(PickOne(map.Spots())->Id, CountRejection(), nullptr);
            return true;
        }
        if (roll < 40) {
            std::vector<std::string> active;
            for (auto& stage : map.Stages())
                if (stage->State == Game::PlayerData::StageState::Activated)
                    active.push_back(stage->Id);
            if (active.empty())
                return false;
            Commands().CompleteStage(PickOne(active), nullptr);
            return true;
        }
        if (roll < 48) {
            std::vector<std::string> models, spots;
            for (auto& item : Facade().GetInventoryItems())
                if (item->Quantity() > 0)
                    models.push_back(item->ModelId());
            for (auto& spot : map.Spots())
                if (spot->IsActivated())
                    spots.push_back(spot->Id);
            if (models.empty())
                return false;
            if (!spots.empty() && std::uniform_int_distribution<int>(0, 1)(rng) == 0)
                Commands().PlaceModel(PickOne(models), PickOne(spots), nullptr);
            else
                Commands().SellModel(PickOne(models), nullptr);
            return true;
        }
        if (roll < 88) {
            // A tap on a capsule slot; the view's status may be up to a second old.
            std::vector<int> occupied;
            for (auto& [slotId, slot] : capsules.Capsules())
                if (slot->Status() != CapsuleSlotStatus::EMPTY)
                    occupied.push_back(slotId);
            if (occupied.empty())
                return false;
            int slotId = PickOne(occupied);
            auto slot = capsules.Capsules().at(slotId);
            if (std::uniform_int_distribution<int>(0, 1)(rng) == 0)
                slot->TimeForCompletion();
            int noGems = popups->Count("NoMoreGemsPopup");
            switch (slot->Status()) {
            case CapsuleSlotStatus::INACTIVE:
                CapsuleTapFlows::TryActivate(capsules, slotId);
                break;
            case CapsuleSlotStatus::ACTIVE:
                CapsuleTapFlows::TryAccelerate(capsules, slotId);
                break;
            default:
                CapsuleTapFlows::TryOpen(capsules, slotId);
                break;
            }
            // Too few gems: the game offers the shop and sends nothing.
            return popups->Count("NoMoreGemsPopup") == noGems;
        }
        if (roll < 95) {
            Commands().SetPreference("taskTrigger-t" + std::to_string(roll % 4), std::to_string(counts.commands));
            return true;
        }
        Commands().AddFunds("gems", std::uniform_int_distribution<int>(2, 20)(rng));
        return true;
    }

    // The same requests handled once each by a second server: a command the first server applied twice
    // leaves the two states apart.
    nlohmann::json ReplayedOnce()
    {
        Devserver::ServerOptions options;
        options.testMode = true;
        options.seed = 7;
        Devserver::Server reference(options);
        std::string userId = Player::Instance().UserId(), token = Player::Instance().UserToken();
        std::string refId, refToken;
        std::set<std::string> seen;
        auto mapIds = [&](std::string text) {
            for (auto [from, to] : {std::pair{userId, refId}, std::pair{token, refToken}})
                for (std::size_t at = text.find(from); !from.empty() && at != std::string::npos;
                     at = text.find(from, at + to.size()))
                    text.replace(at, from.size(), to);
            return text;
        };
        for (auto& [data, now] : handled) {
            Devserver::Request request = ToServerRequest(data);
            std::string id = request.Header("Melko-Request-Id");
            bool mutating = data.method == "POST" || data.method == "PUT";
            if (request.path.rfind("/users/", 0) == 0 && mutating && !id.empty() && !seen.insert(id).second)
                continue;
            Engine::WebRequestData mapped = data;
            mapped.url = mapIds(data.url);
            auto response = reference.Handle(ToServerRequest(mapped), now);
            if (request.path == "/signup/guest") {
                auto body = nlohmann::json::parse(response.body);
                refId = body["id"].get<std::string>();
                refToken = body["accessToken"].get<std::string>();
            }
        }
        auto response = reference.Handle(
            Devserver::Request::FromTarget("GET", "/users/" + refId + "/state?access_token=" + refToken), NowMs());
        return nlohmann::json::parse(response.body);
    }

    std::mt19937 rng{kSeed};
    bool failing = false;
    int outage = 0;
    long frame = 0, lastRequestFrame = 0;
    int restartsDone = 0;
    bool accountLost = false;
    Counts counts;
    std::vector<std::pair<Engine::WebRequestData, std::int64_t>> handled;
    std::vector<std::string> refusals;
    // From an injected 500 until the reload has filled the model again, the model may hold changes the
    // server never made; commands already queued then may be refused. Kept apart from the others.
    bool stale = false;
    // By request id: a refusal whose answer was lost comes again from the server's store for the retry.
    std::map<std::string, std::string> refusedAfterServerError;
};

TEST_F(FailingNetworkTest, ThousandCommandsThroughAFailingNetworkAgreeWithTheServer)
{
    SignUpAndLoad();
    std::string userId = Player::Instance().UserId();
    failing = true;
    std::uniform_int_distribution<int> percent(0, 99);
    while (counts.commands < kCommands && !accountLost) {
        Restart();
        if (accountLost)
            break;
        // Mostly a few seconds a frame; now and then the game comes back after minutes or an hour.
        int jump = percent(rng);
        AdvanceClock(jump < 3 ? std::uniform_int_distribution<int>(60, 3600)(rng) * 1000
                              : std::uniform_int_distribution<int>(0, 3000)(rng));
        int burst = percent(rng);
        int actions = burst < 15 ? std::uniform_int_distribution<int>(2, 6)(rng) : burst < 60 ? 1 : 0;
        // No taps while the reload popup is up.
        for (int i = 0; i < actions && counts.commands < kCommands && !stale; ++i)
            counts.commands += Act();
        Frame();
    }
    failing = false;
    WaitQuiet();
    Restart();
    WaitQuiet();

    std::cout << "[ counts   ] commands " << counts.commands << " (rejected by the client " << counts.rejected
              << "), requests " << counts.requests << " (" << counts.failable
              << " that may fail; cheats never do), failed " << counts.failed << " (503 " << counts.unavailable
              << ", 500 " << counts.internal << ", refused " << counts.refused << ", lost " << counts.lost
              << "), reload popups " << popups->Count("ERROR_RELOAD") << ", restarts " << counts.restarts
              << ", connection popups " << popups->Count("CONNECTION_PROBLEM")
              << ", refused while the model was stale after a 500 " << refusedAfterServerError.size() << std::endl;

    EXPECT_GE(counts.commands, 1000);
    EXPECT_NEAR(static_cast<double>(counts.failed) / counts.failable, 0.30, 0.03);
    // Every reload popup comes from an injected 500 or from a refusal that followed one before the reload
    // (a refusal whose answer was lost and whose retry met a 500 shows one popup); the server refused
    // nothing else the client let through.
    EXPECT_GE(popups->Count("ERROR_RELOAD"), counts.internal);
    EXPECT_LE(popups->Count("ERROR_RELOAD"), counts.internal + static_cast<int>(refusedAfterServerError.size()));
    std::string refused;
    for (auto& line : refusals)
        refused += line + "\n";
    EXPECT_TRUE(refusals.empty()) << refusals.size() << " refusals:\n" << refused;
    // The account is the one signed up at the start.
    EXPECT_FALSE(accountLost);
    EXPECT_EQ(Player::Instance().UserId(), userId);
    EXPECT_EQ(Engine::PlayerPrefs::GetString(Player::UserIdKey, ""), userId);
    // The model is the server's state, and no command was applied twice.
    nlohmann::json state = ServerState();
    const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
    const int partsBefore = result->total_part_count();
    ExpectModelMatchesServer(state);
    const bool modelMatches = result->total_part_count() == partsBefore;
    const bool appliedOnce = ReplayedOnce() == state;
    EXPECT_TRUE(appliedOnce) << "a command was applied twice: replaying each request once gives another state";
    std::cout << "[ counts   ] final comparison: the client's model " << (modelMatches ? "equals" : "differs from")
              << " the server's state; the requests replayed once each give " << (appliedOnce ? "the same" : "another")
              << " state (no command applied twice)" << std::endl;
}

} // namespace
} // namespace ServerTests
