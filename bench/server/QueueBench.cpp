// Commands per second through the serial request queue against the in-process local server.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "devserver/core/Server.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/log/Debug.h"
#include "engine/net/InProcessTransport.h"
#include "engine/prefs/PlayerPrefs.h"
#include "foundation/core/RoutineRunner.h"
#include "player/model/Player.h"
#include "player/settings/GameSettings.h"
#include "server/commands/ClientServices.h"
#include "server/commands/CommandsManager.h"
#include "server/commands/RequestsManager.h"

namespace {

using namespace Game::Api::Commands;

// Drops every message, so that writing logs takes no part in the measured time.
class NullLog : public Engine::ILogHandler
{
public:
    void LogFormat(Engine::LogType, const std::string&) override {}
    void LogException(const std::string&) override {}
};

void BM_QueuedCommands(benchmark::State& state)
{
    // The number of commands comes from Arg: 1,000 or 10,000.
    const int count = static_cast<int>(state.range(0));
    Engine::Debug::logger().SetLogHandler(std::make_shared<NullLog>());
    auto folder = std::filesystem::temp_directory_path() / "server-bench";
    std::filesystem::create_directories(folder);
    Engine::Application::SetPersistentDataPath(folder.string());
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Application::ResetWorld();
        // The player and the saved preferences are cleared along with the world, so each iteration
        // signs up a new guest instead of going on with the last one's data.
        Game::PlayerData::Player::DestroyInstance();
        Engine::PlayerPrefs::DeleteAll();
        Game::Settings::GameSettings::ApiUrl(std::string("http://bench/"));
        Game::Settings::GameSettings::HttpTimeout(10000);
        Devserver::ServerOptions options;
        Devserver::Server server(options);
        // The handler answers requests by calling the server directly, with no socket. It holds
        // the server by reference, so it must not be used after this iteration, when the server is
        // destroyed.
        auto transport = std::make_shared<Engine::InProcessTransport>(
            [&](const Engine::WebRequestData& d) -> std::optional<Engine::WebResponseData> {
                Devserver::Headers headers;
                for (auto& [n, v] : d.headers)
                    headers.emplace(n, v);
                auto r = server.Handle(
                    Devserver::Request::FromTarget(d.method, "/" + d.url.substr(13), headers, d.body.value_or("")),
                    1700000000000LL);
                Engine::WebResponseData out{r.status, {}, r.body, ""};
                for (auto& [n, v] : r.headers)
                    out.headers[n] = v;
                return out;
            });
        Engine::WebTransport::SetCurrent(transport);
        auto* managers = Engine::SceneObject::Create("Managers");
        managers->AddComponent<Game::Utils::RoutineRunner>();
        managers->AddComponent<RequestsManager>();
        managers->AddComponent<CommandsManager>();
        CommandsManager* commands = CommandsManager::Instance();
        RequestsManager::Instance();
        bool signedUp = false;
        // Signing up is done while the clock is paused. Its callback sets the flag, and the loop
        // below ticks the world until then.
        commands->SignUpGuest(nullptr, [&](const Game::Api::Accounts::Credentials&) { signedUp = true; });
        while (!signedUp)
            Engine::Application::Tick(1.0f / 60.0f);
        state.ResumeTiming();

        int finished = 0;
        // All the commands are handed over before the first tick, so the queue starts full. Each
        // completion callback adds one to finished, and the loop after this ticks until the count
        // is reached.
        for (int i = 0; i < count; ++i)
            commands->CreateProfile("Player" + std::to_string(i), Game::PlayerData::UserGender::FEMALE, 20,
                                    Game::PlayerData::UserAvatar::AVATAR_B, nullptr, [&] { ++finished; });
        while (finished < count)
            Engine::Application::Tick(1.0f / 60.0f);

        state.PauseTiming();
        // The transport is taken out of use while the server it refers to is still alive; the
        // world is reset after that.
        Engine::WebTransport::SetCurrent(nullptr);
        Engine::Application::ResetWorld();
        state.ResumeTiming();
    }
    // kIsRate divides the total by the measured time: 1,000 commands in half a second show as
    // 2,000 per second.
    state.counters["commands/s"] = benchmark::Counter(
        static_cast<double>(count) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// One iteration is already a full run of the queue, so the count is fixed at 1 instead of being
// raised by the library.
BENCHMARK(BM_QueuedCommands)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
