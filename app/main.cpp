// The game program: starts the engine headless and runs its frame loop.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "devserver/core/EmbeddedServer.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/WorldTypes.h"
#include "foundation/xml/XmlAttribute.h"
#include "game/flow/ServiceWiring.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"
#include "tasks/engine/triggers/TaskTriggerTypes.h"
#include "tasks/library/LibraryTypes.h"

namespace fs = std::filesystem;

namespace {

struct Options
{
    bool headless = true;
    int frames = 300;
    int fps = 60;
    std::string server;
    std::string dataDir;
    std::string assetsDir;
};

void Usage()
{
    std::cout << "usage: game [--headless] [--frames N] [--fps N] [--server URL] [--data DIR] [--assets DIR]\n"
                 "  --headless     run without a window (the only front end so far)\n"
                 "  --frames N     frames to run before exiting; 0 runs until interrupted (default 300)\n"
                 "  --fps N        frame rate of the loop (default 60)\n"
                 "  --server URL   use this game server instead of the embedded local one\n"
                 "  --data DIR     persistent data folder (default $XDG_DATA_HOME/voxel-islands)\n"
                 "  --assets DIR   resource root (default the source tree's assets/)\n";
}

bool Parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--frames" && next(v))
            o.frames = std::atoi(v.c_str());
        else if (a == "--fps" && next(v))
            o.fps = std::max(1, std::atoi(v.c_str()));
        else if (a == "--server" && next(v))
            o.server = v;
        else if (a == "--data" && next(v))
            o.dataDir = v;
        else if (a == "--assets" && next(v))
            o.assetsDir = v;
        else if (a == "--help" || a == "-h") {
            Usage();
            std::exit(0);
        } else {
            std::cerr << "unknown or incomplete option: " << a << "\n";
            Usage();
            return false;
        }
    }
    return true;
}

std::string DefaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "voxel-islands").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local/share/voxel-islands").string();
    return "voxel-islands-data";
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options))
        return 2;
    std::string data = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    std::error_code ec;
    fs::create_directories(data, ec);
    fs::permissions(data, fs::perms::owner_all, fs::perm_options::replace, ec);
    Engine::Application::SetPersistentDataPath(data);
    auto& registry = Engine::Reflect::Registry::Instance();
    Engine::RegisterTypes(registry);
    Engine::RegisterWorldTypes(registry);
    Corvane::Xml::RegisterTypes(registry);
    Corvane::Tasks::RegisterTypes(registry);
    Corvane::TaskTriggers::RegisterTypes(registry);
    Game::Tasks::RegisterTypes(registry);
    Game::Logic::ServiceWiring::Install();
    Engine::Resources::SetRoot(options.assetsDir.empty() ? (fs::path(GAME_SOURCE_DIR) / "assets").string()
                                                         : options.assetsDir);
    auto start = std::chrono::steady_clock::now();
    Engine::Time::SetRealtimeSource([start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    });
    Engine::AudioClip::RegisterLoader();
    Engine::Application::SetTargetFrameRate(options.fps);

    // The embedded local game server, unless another server was named.
    std::unique_ptr<Devserver::EmbeddedServer> embedded;
    std::string serverUrl = options.server;
    if (serverUrl.empty()) {
        Devserver::ServerOptions serverOptions;
        serverOptions.databasePath = (fs::path(data) / "devserver.db").string();
        try {
            embedded = std::make_unique<Devserver::EmbeddedServer>(serverOptions, 0);
            serverUrl = embedded->Url();
        } catch (const std::exception& e) {
            std::cerr << "cannot start the local game server: " << e.what() << "\n";
            return 1;
        }
    }
    Engine::Debug::Log("Game started (headless), data folder " + data + ", game server " + serverUrl);
    const auto frame = std::chrono::duration<double>(1.0 / options.fps);
    auto last = std::chrono::steady_clock::now();
    for (int i = 0; options.frames == 0 || i < options.frames; ++i) {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        Engine::Application::Tick(dt);
        if (Engine::Application::quitRequested())
            break;
        std::this_thread::sleep_until(now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame));
    }
    Engine::Application::Quit();
    if (embedded)
        embedded->Stop();
    Engine::Debug::Log("Game stopped after " + std::to_string(Engine::Time::frameCount()) + " frames");
    return 0;
}
