/*
 * Runs the game client against an in-process server core on one clock, nowMs_, and records the
 * popups the client raises. A client request reaches the transport, where intercept may answer it;
 * otherwise it is converted, handled by the server at nowMs_ and converted back. Popup callbacks
 * wait until a frame hook runs them, so requests and popups move on only while a test steps
 * frames. SetUp replaces static state with hooks that point into the fixture, and TearDown has to
 * take them out again before the fixture dies.
 */
#include "tests/server/ServerFixture.h"

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/net/NetworkReachability.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/EnvironmentUtils.h"
#include "foundation/core/RoutineRunner.h"
#include "player/facades/PlayerFacade.h"
#include "player/model/CapsuleSlot.h"
#include "player/model/InventoryItem.h"
#include "player/model/Player.h"
#include "player/model/Spot.h"
#include "player/model/Stage.h"
#include "player/settings/GameSettings.h"
#include "server/commands/ClientServices.h"
#include "server/commands/RequestsManager.h"
#include "server/commands/ServerClientSetup.h"
#include "tests/support/InProcessServer.h"

namespace ServerTests {

using namespace Game::Api::Commands;

void FakePopups::ShowMessage(const std::string& t, const std::string& m, PopupClosedCallback cb)
{
    shown.push_back({t, m, {}});
    open_.push_back(std::move(cb));
}
void FakePopups::ShowConfirmation(const std::string& t, const std::string& m, const std::vector<std::string>& p,
                                  PopupClosedCallback cb)
{
    shown.push_back({t, m, p});
    open_.push_back(std::move(cb));
}
void FakePopups::ShowNoMoreGems(PopupClosedCallback cb)
{
    // This popup comes without a text, so a fixed name is recorded as its message and
    // Count("NoMoreGemsPopup") can find it.
    shown.push_back({"", "NoMoreGemsPopup", {}});
    open_.push_back(std::move(cb));
}
void FakePopups::CloseOpen()
{
    // While autoClose is off the callbacks pile up in open_; the first call after it is turned on
    // runs them all.
    if (!autoClose)
        return;
    // The list is taken out before any callback runs, because a callback may show another popup
    // and so push into open_. That popup then waits for the next call instead of growing the
    // vector being walked.
    auto open = std::move(open_);
    open_.clear();
    for (auto& cb : open)
        if (cb)
            cb(closeWith);
}
int FakePopups::Count(const std::string& message) const
{
    int n = 0;
    // Counts exact matches of the message over everything shown so far, closed popups included, so
    // tests compare with a count taken earlier.
    for (auto& s : shown)
        n += s.message == message;
    return n;
}

Devserver::Request ToServerRequest(const Engine::WebRequestData& data)
{
    std::string target = data.url;
    if (target.rfind(kBase, 0) == 0)
        target = "/" + target.substr(kBase.size());
    Devserver::Headers headers;
    for (auto& [name, value] : data.headers)
        headers.emplace(name, value);
    return Devserver::Request::FromTarget(data.method, target, headers, data.body.value_or(""));
}

Engine::WebResponseData ToWebResponse(const Devserver::Response& response)
{
    return Engine::Testing::ToWebResponse(response);
}

void ServerFixture::SetUp()
{
    HeadlessTest::SetUp();
    // These singletons and settings are static and outlive a test, so a player or credentials left
    // by an earlier one must go before the client is built.
    Game::PlayerData::Player::DestroyInstance();
    ClientServices::Reset();
    Engine::PlayerPrefs::DeleteAll();
    Game::Settings::GameSettings::Reset();
    // Set after Reset so the reset cannot undo it, and equal to the prefix that ToServerRequest
    // cuts off.
    Game::Settings::GameSettings::ApiUrl(kBase);
    Game::Settings::GameSettings::HttpTimeout(10000);
    Game::Utils::EnvironmentUtils::SetProfileProvider([] { return std::string("Local"); });
    Game::Utils::TimeHelper::serverDeltaTime = Game::Utils::TimeSpan(0);
    // The lambda reads nowMs_ at each call, so AdvanceClock takes effect at once for the client,
    // and the server gets the same value with its next request.
    Game::Utils::TimeHelper::SetDeviceClock([this] { return Game::Utils::TimeHelper::GetDateTime(nowMs_); });
    debugBuildBefore_ = Engine::Application::isDebugBuild();
    Engine::Application::SetDebugBuild(DebugBuild());

    Devserver::ServerOptions options;
    options.testMode = true;
    options.seed = 7;
    server = std::make_unique<Devserver::Server>(options);
    transport_ = std::make_shared<Engine::InProcessTransport>(
        [this](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
            // Looked up for each request, so a test can set or clear intercept midway; an empty
            // result passes the request on to the server.
            if (intercept) {
                auto answer = intercept(d);
                if (answer)
                    return answer;
            }
            return ToWebResponse(server->Handle(ToServerRequest(d), nowMs_));
        });
    Engine::WebTransport::SetCurrent(transport_);

    popups = std::make_shared<FakePopups>();
    ClientServices::SetPopups(popups);
    // Closing from a frame phase means a callback never runs inside the Show call that received
    // it. The token is kept because TearDown needs it to remove the hook.
    closeHook_ = Engine::Application::AddFrameHook(Engine::FramePhase::AfterLateUpdate, [this] {
        if (popups)
            popups->CloseOpen();
    });

    // All three components are in the scene before their Instance() calls and before Install.
    auto* managers = Engine::SceneObject::Create("Managers");
    managers->AddComponent<Game::Utils::RoutineRunner>();
    managers->AddComponent<RequestsManager>();
    managers->AddComponent<CommandsManager>();
    Game::Utils::RoutineRunner::Instance();
    RequestsManager::Instance();
    CommandsManager::Instance();
    ServerClientSetup::Install();
}

void ServerFixture::TearDown()
{
    // The hook captures this, so it goes first, before the base class tears down.
    Engine::Application::RemoveFrameHook(Engine::FramePhase::AfterLateUpdate, closeHook_);
    HeadlessTest::TearDown();
    // The transport's handler also captures this and uses server, so the static reference is
    // dropped along with transport_.
    Engine::WebTransport::SetCurrent(nullptr);
    transport_.reset();
    ClientServices::Reset();
    Game::PlayerData::Player::DestroyInstance();
    Game::Utils::TimeHelper::SetDeviceClock(nullptr);
    Game::Utils::TimeHelper::serverDeltaTime = Game::Utils::TimeSpan(0);
    Engine::Reachability::ClearOverride();
    Engine::Application::SetDebugBuild(debugBuildBefore_);
}

bool ServerFixture::StepUntil(const std::function<bool()>& done, int maxFrames)
{
    // The predicate is tested before each step, so one that already holds costs no frame. The test
    // after the loop covers the last step: 200 frames allow 201 tests.
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        Step();
    }
    return done();
}

void ServerFixture::Settle(int frames)
{
    // Runs exactly the given number of frames without looking at the queue, so a longer chain of
    // requests needs a larger count.
    Step(frames);
}

void ServerFixture::SignUpAndLoad()
{
    bool signedUp = false, loaded = false;
    Commands().SignUpGuest(nullptr, [&](const Game::Api::Accounts::Credentials&) { signedUp = true; });
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(StepUntil([&] { return signedUp; }));
    Commands().GetPlayerState([&](const PlayerStatePtr&) { loaded = true; });
    ASSERT_TRUE(StepUntil([&] { return loaded; }));
    Settle(10);
}

nlohmann::json ServerFixture::ServerState()
{
    auto& player = Game::PlayerData::Player::Instance();
    // Calls the server core directly, so intercept cannot change this answer and the request does
    // not appear in Sent().
    Devserver::Request request = Devserver::Request::FromTarget(
        "GET", "/users/" + player.UserId() + "/state?access_token=" + player.UserToken() + "&language=en");
    auto response = server->Handle(request, nowMs_);
    return nlohmann::json::parse(response.body);
}

void ServerFixture::ExpectModelMatchesServer(const nlohmann::json& given)
{
    // The default argument nullptr becomes a JSON null, which asks for a fresh read.
    nlohmann::json state = given.is_null() ? ServerState() : given;
    auto& facade = Game::Facades::PlayerFacade::Instance();
    // A currency the server does not list stays 0, and the client must then show 0 too.
    int coins = 0, gems = 0;
    for (auto& f : state["vault"]["funds"]) {
        if (f["currency"] == "COIN")
            coins = f["quantity"].get<int>();
        if (f["currency"] == "GEM")
            gems = f["quantity"].get<int>();
    }
    EXPECT_EQ(facade.GetSoftCoins(), coins);
    EXPECT_EQ(facade.GetHardCoins(), gems);
    EXPECT_EQ(facade.GetUserLevel(), state["level"]["value"].get<int>());
    EXPECT_EQ(facade.GetUserXp(), state["level"]["experience"]["current"].get<int>());
    for (auto& island : state["world"]["islands"]) {
        for (auto& stage : island["stages"]) {
            auto local = facade.GetMapStage(stage["id"].get<std::string>());
            ASSERT_NE(local, nullptr);
            EXPECT_EQ(std::string(Game::PlayerData::EnumName(Game::PlayerData::StageStateNames, local->State)),
                      stage["state"]["id"].get<std::string>())
                << local->Id;
            for (auto& spot : stage["spots"]) {
                auto s = facade.GetMapSpot(spot["id"].get<std::string>());
                ASSERT_NE(s, nullptr);
                EXPECT_EQ(std::string(Game::PlayerData::EnumName(Game::PlayerData::SpotStateNames, s->State)),
                          spot["state"]["id"].get<std::string>())
                    << s->Id;
                // A spot without a model on the server matches a client spot whose ModelId is
                // unset or empty.
                EXPECT_EQ(s->ModelId.value_or(""),
                          spot.contains("model") ? spot["model"]["id"].get<std::string>() : std::string())
                    << s->Id;
            }
        }
    }
    for (auto& model : state["inventory"]["models"]) {
        auto item = facade.GetItemByModelId(model["id"].get<std::string>());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Quantity(), model["quantity"].get<int>());
    }
    // Capsules by id: the server drops a collected capsule from its list, the client empties its slot.
    int nonEmpty = 0;
    for (auto& c : state["capsuleHolder"]["capsules"]) {
        std::string id = c["id"].get<std::string>(), kind = c["state"]["id"].get<std::string>();
        // Adds 0 or 1, as || binds tighter than +=. Capsules of kinds DEACTIVATED, ACTIVE and a
        // third one give 2.
        nonEmpty += kind == "DEACTIVATED" || kind == "ACTIVE";
        auto slot = facade.GetCapsule(id);
        ASSERT_NE(slot, nullptr) << id;
        using Game::PlayerData::CapsuleSlotStatus;
        if (kind == "DEACTIVATED") {
            EXPECT_EQ(slot->Status(), CapsuleSlotStatus::INACTIVE) << id;
        } else if (kind == "ACTIVE") {
            // The client may already count a capsule as COMPLETED while the server still calls it
            // ACTIVE, so both pass; the start time must match exactly.
            EXPECT_TRUE(slot->Status() == CapsuleSlotStatus::ACTIVE || slot->Status() == CapsuleSlotStatus::COMPLETED)
                << id;
            ASSERT_TRUE(slot->ActivationTime().has_value()) << id;
            EXPECT_EQ(Game::Utils::TimeHelper::GetTimestamp(*slot->ActivationTime()),
                      c["state"]["startedTime"].get<std::int64_t>())
                << id;
        }
    }
    // The loop goes from server to client only, so this total is what catches a capsule that the
    // client alone still holds.
    EXPECT_EQ(static_cast<int>(facade.GetNotEmptyCapsules().size()), nonEmpty);
}

std::vector<Engine::WebRequestData> ServerFixture::SentTo(const std::string& text) const
{
    std::vector<Engine::WebRequestData> out;
    // Searches the whole URL, query included.
    for (auto& d : transport_->sent())
        if (d.url.find(text) != std::string::npos)
            out.push_back(d);
    return out;
}

} // namespace ServerTests
