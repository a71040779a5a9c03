#include "tests/server/ServerFixture.h"

#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/net/NetworkReachability.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/EnvironmentUtils.h"
#include "foundation/core/RoutineRunner.h"
#include "player/model/Player.h"
#include "player/settings/GameSettings.h"
#include "server/commands/ClientServices.h"
#include "server/commands/RequestsManager.h"
#include "server/commands/ServerClientSetup.h"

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
    shown.push_back({"", "NoMoreGemsPopup", {}});
    open_.push_back(std::move(cb));
}
void FakePopups::CloseOpen()
{
    if (!autoClose)
        return;
    auto open = std::move(open_);
    open_.clear();
    for (auto& cb : open)
        if (cb)
            cb(closeWith);
}
int FakePopups::Count(const std::string& message) const
{
    int n = 0;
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
    Engine::WebResponseData out;
    out.status = response.status;
    for (auto& [name, value] : response.headers)
        out.headers[name] = value;
    out.body = response.body;
    return out;
}

void ServerFixture::SetUp()
{
    HeadlessTest::SetUp();
    Game::PlayerData::Player::DestroyInstance();
    ClientServices::Reset();
    Engine::PlayerPrefs::DeleteAll();
    Game::Settings::GameSettings::Reset();
    Game::Settings::GameSettings::ApiUrl(kBase);
    Game::Settings::GameSettings::HttpTimeout(10000);
    Game::Utils::EnvironmentUtils::SetProfileProvider([] { return std::string("Local"); });
    Game::Utils::TimeHelper::serverDeltaTime = Game::Utils::TimeSpan(0);
    Game::Utils::TimeHelper::SetDeviceClock([this] { return Game::Utils::TimeHelper::GetDateTime(nowMs_); });
    Engine::Application::SetDebugBuild(DebugBuild());

    Devserver::ServerOptions options;
    options.testMode = true;
    options.seed = 7;
    server = std::make_unique<Devserver::Server>(options);
    transport_ = std::make_shared<Engine::InProcessTransport>(
        [this](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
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
    closeHook_ = Engine::Application::AddFrameHook(Engine::FramePhase::AfterLateUpdate, [this] {
        if (popups)
            popups->CloseOpen();
    });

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
    Engine::Application::RemoveFrameHook(Engine::FramePhase::AfterLateUpdate, closeHook_);
    HeadlessTest::TearDown();
    Engine::WebTransport::SetCurrent(nullptr);
    transport_.reset();
    ClientServices::Reset();
    Game::PlayerData::Player::DestroyInstance();
    Game::Utils::TimeHelper::SetDeviceClock(nullptr);
    Game::Utils::TimeHelper::serverDeltaTime = Game::Utils::TimeSpan(0);
    Engine::Reachability::ClearOverride();
    Engine::Application::SetDebugBuild(false);
}

bool ServerFixture::StepUntil(const std::function<bool()>& done, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        if (done())
            return true;
        Step();
    }
    return done();
}

void ServerFixture::Settle(int frames)
{
    Step(frames);
}

void ServerFixture::SignUpAndLoad()
{
    bool signedUp = false, loaded = false;
    Commands().SignUpGuest(nullptr, [&](const Game::Api::Accounts::Credentials&) { signedUp = true; });
    ASSERT_TRUE(StepUntil([&] { return signedUp; }));
    Commands().GetPlayerState([&](const PlayerStatePtr&) { loaded = true; });
    ASSERT_TRUE(StepUntil([&] { return loaded; }));
    Settle(10);
}

nlohmann::json ServerFixture::ServerState()
{
    auto& player = Game::PlayerData::Player::Instance();
    Devserver::Request request = Devserver::Request::FromTarget(
        "GET", "/users/" + player.UserId() + "/state?access_token=" + player.UserToken() + "&language=en");
    auto response = server->Handle(request, nowMs_);
    return nlohmann::json::parse(response.body);
}

std::vector<Engine::WebRequestData> ServerFixture::SentTo(const std::string& text) const
{
    std::vector<Engine::WebRequestData> out;
    for (auto& d : transport_->sent())
        if (d.url.find(text) != std::string::npos)
            out.push_back(d);
    return out;
}

} // namespace ServerTests
