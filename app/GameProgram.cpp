/*
 * Turns the command line into options and runs one game from start to stop. ParseOptions yields
 * either options or an exit code; Start then checks the asset root, locks the data folder, sets up
 * the engine, a game server and the services, and loads the first scene. Tick advances the engine,
 * the device services and the automated session, in that order, and Stop takes them down. The
 * started and stopped flags tie these together: Tick and Stop do nothing before a successful Start
 * or after the first Stop. A refused Start explains itself on err and leaves the reason in
 * startExitCode.
 */
#include "app/GameProgram.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/AutoPlaySession.h"
#include "app/DataFolder.h"
#include "devserver/core/EmbeddedServer.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/log/Debug.h"
#include "engine/net/CurlTransport.h"
#include "engine/net/WebTransport.h"
#include "engine/platform/UrlOpener.h"
#include "engine/reflect/EngineTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldTypes.h"
#include "foundation/collections/Properties.h"
#include "foundation/core/RoutineRunner.h"
#include "foundation/xml/XmlAttribute.h"
#include "game/constructor/ConstructorTypes.h"
#include "game/contracts/GameServices.h"
#include "game/flow/ConstructorWiring.h"
#include "game/flow/FlowTypes.h"
#include "game/flow/GameFlowAdapters.h"
#include "game/flow/MainScene.h"
#include "game/flow/ServiceWiring.h"
#include "game/flow/loading/tasks/LoadSettingsLoadingTask.h"
#include "game/flow/states/GameLogic.h"
#include "game/screens/ScreenTypes.h"
#include "game/screens/settings/InternalRatePopups.h"
#include "game/tasks/LibraryTypes.h"
#include "player/settings/GameSettings.h"
#include "server/commands/ServerClientSetup.h"
#include "server/http/HttpRequestFactory.h"
#include "server/http/IHttpRequest.h"
#include "services/ServicesWiring.h"
#include "services/device/DeviceServices.h"
#include "tasks/engine/subtasks/SubTaskTypes.h"
#include "tasks/engine/triggers/TaskTriggerTypes.h"

namespace fs = std::filesystem;

namespace Game::Program {

namespace {

// A whole number of at least min, written in decimal with nothing after it.
std::optional<int> ParseCount(const std::string& text, int min)
{
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars takes no leading space or plus sign and reports overflow through ec. ptr must
    // have reached the end, so "60x" is refused although 60 was read; "-5" parses and is then
    // turned away by min.
    if (ec != std::errc() || ptr != end || text.empty() || value < min)
        return std::nullopt;
    return value;
}

// The developer properties name the Local profile (the embedded server then runs in test mode).
bool LocalProfile(const std::string& assetsRoot)
{
    std::ifstream in(fs::path(assetsRoot) / "Data" / "local.properties.txt");
    // A missing file, like one that fails to load, counts as another profile, so test mode then
    // depends on --test-mode alone.
    if (!in)
        return false;
    Utils::Collections::Properties properties;
    try {
        properties.Load(in);
    } catch (const std::exception&) {
        return false;
    }
    std::string profile = properties.GetProperty("profile").value_or("");
    std::string trimmed;
    // Blanks and carriage returns are dropped wherever they stand and the case is lowered, so "
    // Local\r" from a file with Windows line ends compares as "local".
    for (char c : profile)
        if (c != ' ' && c != '\t' && c != '\r')
            trimmed += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return trimmed == "local";
}

} // namespace

void PrintUsage(std::ostream& out)
{
    // The defaults quoted here, 300 frames and a rate of 60, repeat those of ProgramOptions as
    // plain text, so both places have to change together. The front end describes its own options
    // through Usage().
    out << "usage: game [--headless] [--size WxH] [--screenshot FILE] [--frames N] [--fps N] [--server URL]\n"
           "            [--data DIR] [--assets DIR] [--debug-overlay] [--mute] [--test-mode]\n"
           "            [--notification-payload JSON] [--autoplay] [--play-as-player] [--screenshots DIR]\n"
           "            [--no-draw] [--log-level LEVEL]\n"
        << Engine::FrontEnd::Usage()
        << "  --frames N     frames to run before exiting; 0 runs until interrupted (default 300)\n"
           "  --fps N        frame rate of the loop, at least 1 (default 60)\n"
           "  --server URL   use this game server instead of the embedded local one\n"
           "  --data DIR     persistent data folder (default $XDG_DATA_HOME/voxel-islands)\n"
           "  --assets DIR   resource root (default the source tree's assets/)\n"
           "  --test-mode    the embedded server takes test receipts and cheats (also with profile Local)\n"
           "  --notification-payload JSON  the payload of the notification that opened the game\n"
           "  --autoplay     the game plays its scenario by itself (debug builds), then exits\n"
           "  --play-as-player  the same, playing a player's scenario through touches alone\n"
           "  --screenshots DIR  the automated session's pictures at named moments, as PNG files in DIR\n"
           "  --no-draw      with --headless: nothing is drawn, not even offscreen (the game's logic alone)\n"
           "  --log-level LEVEL  debug, info, warning or error (default info; debug writes whole server answers)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    ProgramOptions o;
    bool framesGiven = false;
    // A refusal drops whatever was read so far: the result carries no options, only exit code 2,
    // and the usage goes to err rather than out.
    auto fail = [&err](const std::string& message) {
        err << "game: " << message << "\n";
        PrintUsage(err);
        return ParseResult{std::nullopt, 2};
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            PrintUsage(out);
            return ParseResult{std::nullopt, 0};
        }
        {
            // ParseOption wants a C-style argv with the program's name first, so "game" fills slot
            // 0 and args[i] sits at argv[i + 1]. The pointers borrow the strings of args, which
            // outlive this block.
            std::vector<char*> argv;
            argv.push_back(const_cast<char*>("game"));
            for (const std::string& arg : args)
                argv.push_back(const_cast<char*>(arg.c_str()));
            int at = static_cast<int>(i) + 1;
            std::string error;
            const int taken =
                Engine::FrontEnd::ParseOption(static_cast<int>(argv.size()), argv.data(), at, o.frontEnd, error);
            // Negative means a bad front-end option, described in error; positive means it was
            // taken; 0 leaves the argument to the checks below.
            if (taken < 0)
                return fail(error);
            if (taken > 0) {
                // at counts in argv, one ahead of args, and is left on the last argument taken.
                // After a two-part option at args[0] it is 2, so i becomes 1 and the loop's own
                // ++i moves on to args[2].
                i = static_cast<std::size_t>(at - 1);
                continue;
            }
        }
        if (a == "--test-mode") {
            o.testMode = true;
            continue;
        }
        if (a == "--autoplay") {
            o.autoplay = true;
            continue;
        }
        if (a == "--play-as-player") {
            // playerInput is read only when a session is created, so it needs autoplay switched on
            // with it.
            o.autoplay = o.playerInput = true;
            continue;
        }
        if (a == "--no-draw") {
            o.frontEnd.draw = false;
            continue;
        }
        // A new option with a value needs its name here and a branch below. Listed here without a
        // branch, it would fall into the last else and be stored as the assets folder.
        const bool takesValue = a == "--frames" || a == "--fps" || a == "--server" || a == "--data" ||
                                a == "--assets" || a == "--notification-payload" || a == "--screenshots" ||
                                a == "--log-level";
        if (!takesValue)
            return fail("unknown option " + a);
        if (i + 1 >= args.size())
            return fail(a + " needs a value");
        // Moves i onto the value as well, so that the loop does not read it as the next option.
        const std::string& v = args[++i];
        if (a == "--frames") {
            auto n = ParseCount(v, 0);
            if (!n)
                return fail("--frames needs a whole number of 0 or more, not '" + v + "'");
            o.frames = *n;
            // Kept apart from the number, because 300 given by hand looks just like the default.
            // "--autoplay --frames 300" stops after 300 frames, while "--autoplay" alone gets 0
            // after the loop, whatever the order of the options.
            framesGiven = true;
        } else if (a == "--fps") {
            auto n = ParseCount(v, 1);
            if (!n)
                return fail("--fps needs a whole number of 1 or more, not '" + v + "'");
            o.fps = *n;
        } else if (a == "--server") {
            // rfind from position 0 can match only at the start, which makes this a prefix test.
            // It is case-sensitive.
            if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
                return fail("--server needs an http:// or https:// address, not '" + v + "'");
            o.server = v;
        } else if (a == "--data") {
            o.dataDir = v;
        } else if (a == "--notification-payload") {
            o.notificationPayload = v;
        } else if (a == "--screenshots") {
            o.screenshotDir = v;
        } else if (a == "--log-level") {
            // The command line's words differ from the names the settings use: "info" is stored as
            // "Log". Start passes the stored name to the settings override and to the logger's
            // filter.
            static const std::vector<std::pair<std::string, std::string>> levels{
                {"debug", "Debug"}, {"info", "Log"}, {"warning", "Warning"}, {"error", "Error"}};
            auto level = std::find_if(levels.begin(), levels.end(), [&v](const auto& l) { return l.first == v; });
            if (level == levels.end())
                return fail("--log-level needs debug, info, warning or error, not '" + v + "'");
            o.logLevel = level->second;
        } else {
            o.assetsDir = v;
        }
    }
    // An automated session runs until its scenario ends.
    if (o.autoplay && !framesGiven)
        o.frames = 0;
    return ParseResult{o, 0};
}

std::string DefaultDataDir()
{
    // A variable that is set but empty counts as unset. When neither variable helps, the result is
    // a relative path, so the folder then depends on the directory the game was started from.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (fs::path(xdg) / "voxel-islands").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local/share/voxel-islands").string();
    return "voxel-islands-data";
}

void GameProgram::RegisterTypes()
{
    auto& registry = Engine::Reflect::Registry::Instance();
    // Once per process; a test harness may have registered the engine's own types already.
    if (!registry.Find("bool")) {
        Engine::RegisterTypes(registry);
        Engine::RegisterWorldTypes(registry);
    }
    // The registry check above covers only the engine's types. This flag covers the rest, so that
    // a second program object in the same process does not register them again.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    Corvane::Xml::RegisterTypes(registry);
    Corvane::Tasks::RegisterTypes(registry);
    Corvane::TaskTriggers::RegisterTypes(registry);
    Game::UI::RegisterTypes(registry);
    Game::Tasks::RegisterTypes(registry);
    Logic::RegisterTypes(registry);
    Game::Tasks::InstallGameBindings();
    // The rating question of the task data, with its prompt id.
    Game::Tasks::GameServices::showInternalRatePopup = [](const std::string& promptId) {
        Game::UI::InternalRateAskPopup::Show(promptId, nullptr);
    };
    // The construction game's components, which its template files name.
    Game::Logic::Gameplay::Constructor::RegisterTypes(registry);
}

GameProgram::GameProgram(ProgramOptions o) : options(std::move(o)) {}

GameProgram::~GameProgram()
{
    // Does nothing if Stop already ran or Start never succeeded. The members then go in reverse
    // order of declaration, embedded before folder, so the folder stays locked until the server
    // that keeps its database there is gone.
    Stop();
}

bool GameProgram::Start(std::ostream& err)
{
    // The level asked for holds from the first line on, and over the packaged settings' own.
    if (!options.logLevel.empty()) {
        Loading::Tasks::LoadSettingsLoadingTask::SetOverride("logging.filter", options.logLevel);
        if (auto level = PlayerData::ParseEnumName(Settings::LogTypeNames, options.logLevel, false))
            Engine::Debug::logger().filterLogType = *level;
    }
    dataDir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    const std::string assetsRoot =
        options.assetsDir.empty() ? (fs::path(GAME_SOURCE_DIR) / "assets").string() : options.assetsDir;
    // A resource root without the game's first scene is a wrong --assets, not an empty game.
    std::error_code ec;
    const fs::path firstScene = fs::path(assetsRoot) / "Scenes" / "Start.json";
    // Checked ahead of the data folder, so that a mistyped --assets neither creates nor locks one.
    // The overload with ec gives false for a path that cannot be examined, where the other one
    // would throw.
    if (!fs::is_regular_file(firstScene, ec)) {
        err << "game: the resource root " << assetsRoot << " does not hold the game's files (no " << firstScene.string()
            << ")\n";
        startExitCode = 2;
        return false;
    }
    // The lock has to be held before the embedded server opens devserver.db in this folder;
    // otherwise two copies of the game could work on the same database.
    folder = std::make_unique<DataFolder>();
    switch (folder->Open(dataDir)) {
    case DataFolder::Outcome::Ready:
        break;
    case DataFolder::Outcome::InUse:
        err << "game: " << folder->Message() << "\n";
        startExitCode = AlreadyRunningExitCode;
        return false;
    case DataFolder::Outcome::DiskFull:
    case DataFolder::Outcome::Unusable:
        err << "game: " << folder->Message() << "\n";
        startExitCode = 1;
        return false;
    }
    Engine::Application::SetPersistentDataPath(dataDir);
    RegisterTypes();
    Engine::Resources::SetRoot(assetsRoot);
    auto clockStart = std::chrono::steady_clock::now();
    // The lambda holds its own copy of the start time, so it stays valid after Start returns.
    // steady_clock does not jump when the system's clock is changed, so game time cannot run
    // backwards.
    Engine::Time::SetRealtimeSource(
        [clockStart] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - clockStart).count(); });
    Engine::AudioClip::RegisterLoader();
    Engine::Application::SetTargetFrameRate(options.fps);
    // The settings popup's web pages open in the desktop's browser.
    Engine::UrlOpener::Install();
    // The program's own HTTP transport, closed (with its kept-alive connections) before the server stops.
    if (!Engine::WebTransport::Installed())
        Engine::WebTransport::SetCurrent(std::make_shared<Engine::CurlTransport>());

    // The embedded local game server, unless another server was named.
    serverUrl = options.server;
    if (serverUrl.empty()) {
        Devserver::ServerOptions serverOptions;
        serverOptions.databasePath = (fs::path(dataDir) / "devserver.db").string();
        serverOptions.testMode = options.testMode || LocalProfile(assetsRoot);
        try {
            embedded = std::make_unique<Devserver::EmbeddedServer>(serverOptions, 0);
            // The address is read back from the running server, and from here on serverUrl is used
            // the same way for an embedded and a named server.
            serverUrl = embedded->Url();
            if (!embedded->SetAside().empty())
                Engine::Debug::LogWarning("The local game server's database " + serverOptions.databasePath +
                                          " could not be read; it was kept as " + embedded->SetAside() +
                                          " and a new one was started");
        } catch (const std::exception& e) {
            err << "cannot start the local game server: " << e.what() << "\n";
            startExitCode = 1;
            return false;
        }
    }
    // The packaged settings name the studio's servers; this run talks to the one chosen here.
    Loading::Tasks::LoadSettingsLoadingTask::SetOverride("api.url", serverUrl);
    Logic::ServiceWiring::Install();
    Api::Commands::ServerClientSetup::Install();
    Services::ServicesWiring::Install();
    device = Services::DeviceServices::Install(dataDir, options.notificationPayload);
    Logic::Gameplay::Constructor::ConstructorWiring::Install();

    frontEnd = std::make_unique<Engine::FrontEnd>(options.frontEnd);
    // The log names the mode that Start returned, which is not read from the options.
    const char* shown = Engine::FrontEnd::ModeName(frontEnd->Start());
    Engine::Debug::Log(std::string("Game started (") + shown + "), data folder " + dataDir + ", game server " +
                       serverUrl);
    Engine::SceneManager::LoadScene(Logic::MainScene::FIRST_SCENE);
    if (options.autoplay) {
        AutoPlaySession::Context context;
        // With --server there is no embedded core and the session gets null. The screenshot
        // function stays empty when nothing is drawn; it captures this, which holds because the
        // program owns the session.
        context.server = embedded ? &embedded->Core() : nullptr;
        if (Drawing())
            context.screenshot = [this](const std::string& file) { return frontEnd->WriteScreenshot(file); };
        context.screenshotDir = options.screenshotDir;
        context.playerInput = options.playerInput;
        session = std::make_unique<AutoPlaySession>(context);
    }
    // Set last, so that after a refused start Tick and Stop return at once and the members'
    // destructors do the clearing up.
    started = true;
    return true;
}

void GameProgram::ProbeServer()
{
    // One plain request, so that a wrong --server is named in the log before the connection popups.
    probed = true;
    auto request = Utils::Http::HttpRequestFactory::Get(serverUrl);
    request->Timeout(3000);
    // The request and the address are passed as parameters, not captured: the lambda is a
    // temporary that is gone after this statement, while the coroutine runs on and keeps its
    // parameters in its own frame.
    Utils::RoutineRunner::Execute(
        [](std::shared_ptr<Utils::Http::IHttpRequest> request, std::string url) -> Engine::Routine {
            co_yield request->Send();
            if (!request->GetResponse())
                Engine::Debug::LogError("The game server " + url +
                                        " cannot be reached: " + request->Error().value_or("no answer"));
            request->Dispose();
        }(request, serverUrl));
}

void GameProgram::Tick(float dt)
{
    if (!started || stopped)
        return;
    if (!pastStartup) {
        // The splash and loading screens show briefly: a slow device may draw them as drafts.
        const std::string state = StateName();
        // Goes one way only: a later return to "Loading" does not bring drafts back. An empty
        // name, before the state machine exists, still counts as start-up. On the tick that leaves
        // loading, the call below turns drafts off, and this block is then skipped for good.
        pastStartup = !state.empty() && state != "Loading";
        if (auto* backend = Engine::RenderSystem::Get().backend())
            backend->SetDraftFrames(!pastStartup);
    }
    // The session comes after the engine and the device services, so it judges and acts on the
    // state this frame has produced.
    Engine::Application::Tick(dt);
    if (device)
        device->Tick(dt);
    if (session)
        session->Tick();
    // The probe is a routine, so it waits for the runner to be ready. It is sent once, and only
    // for a server named with --server.
    if (!probed && !options.server.empty() && Utils::RoutineRunner::IsReady())
        ProbeServer();
}

bool GameProgram::Drawing() const
{
    return frontEnd && frontEnd->mode() != Engine::FrontEnd::Mode::Headless;
}

bool GameProgram::SessionFinished() const
{
    return session && session->Finished();
}

bool GameProgram::SessionFailed() const
{
    return session && session->Failed();
}

std::string GameProgram::StateName() const
{
    // Readiness is asked first, so that Instance is called only once the game logic exists.
    if (!Logic::GameLogic::IsReady())
        return std::string();
    auto* logic = Logic::GameLogic::Instance();
    return logic ? std::string(Logic::EnumName(logic->State())) : std::string();
}

void GameProgram::Stop()
{
    if (!started || stopped)
        return;
    // Set before the work begins, so that a second call, such as the destructor's, returns at
    // once.
    stopped = true;
    if (device)
        device->Quit();
    Engine::Application::Quit();
    const int frames = Engine::Time::frameCount();
    if (frontEnd)
        frontEndFinished = frontEnd->Finish();
    // The embedded server closes its open connections and ends its workers while the scenes go.
    std::thread serverStop;
    // The thread borrows a plain pointer. That holds because embedded is not reset here and the
    // thread is joined before Stop returns.
    if (embedded)
        serverStop = std::thread([server = embedded.get()] { server->Stop(); });
    // The scenes go before the program's static state does, and the transports before the engine.
    Engine::Application::ResetWorld();
    // The embedded server is being stopped but not destroyed, so the session's pointer to its core
    // is still valid while the session goes.
    session.reset();
    Engine::WebTransport::ReleaseAll();
    // Without an embedded server no thread was started and there is nothing to join. A running one
    // must be joined, since destroying a joinable std::thread ends the process.
    if (serverStop.joinable())
        serverStop.join();
    Engine::Debug::Log("Game stopped after " + std::to_string(frames) + " frames");
}

} // namespace Game::Program
