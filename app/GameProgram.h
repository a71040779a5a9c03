#pragma once
// The game program: its options, the engine and services set-up, the embedded local game server and
// the first scene. main() parses the options and runs the frame loop.
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/FrontEnd.h"

namespace Devserver {
class EmbeddedServer;
}

namespace Game::Services {
class DeviceServices;
}

namespace Game::Program {

class AutoPlaySession;
class DataFolder;

// The exit code of a start refused because another copy of the game holds the data folder.
inline constexpr int AlreadyRunningExitCode = 3;

struct ProgramOptions
{
    // Window, offscreen or headless; screen size, screenshot, debug overlay, sound.
    Engine::FrontEndOptions frontEnd;
    // Frames to run before exiting; 0 runs until interrupted.
    int frames = 300;
    int fps = 60;
    std::string server;
    std::string dataDir;
    std::string assetsDir;
    // The embedded server accepts test receipts and cheats.
    bool testMode = false;
    // The JSON payload of the notification that opened the game.
    std::string notificationPayload;
    // The game plays its scenario by itself (debug builds), then exits.
    bool autoplay = false;
    // That session plays the player's scenario through touches alone (with autoplay).
    bool playerInput = false;
    // Where the automated session writes its named pictures; empty for none.
    std::string screenshotDir;
    // The log's level as the settings name it ("Debug", "Log", "Warning", "Error"); empty: the settings' own.
    std::string logLevel;
};

struct ParseResult
{
    std::optional<ProgramOptions> options;
    // 0 for --help, 2 for a bad option; meaningful only without options.
    int exitCode = 0;
};

void PrintUsage(std::ostream& out);
// Reads the arguments after the program name; a bad or incomplete option is reported on err.
ParseResult ParseOptions(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
std::string DefaultDataDir();

class GameProgram
{
public:
    explicit GameProgram(ProgramOptions options);
    ~GameProgram();
    GameProgram(const GameProgram&) = delete;
    GameProgram& operator=(const GameProgram&) = delete;

    // The run-time types of every module, once per process.
    static void RegisterTypes();
    // Engine, types, services, the server and the first scene. False (reported) when it cannot start.
    bool Start(std::ostream& err);
    // The program's exit code after a refused start: 2 for a resource root without the game's files,
    // AlreadyRunningExitCode for a data folder in use, 1 otherwise.
    int StartExitCode() const { return startExitCode; }
    void Tick(float dt);
    // Quits the application (saving the preferences) and stops the embedded server; safe to call again.
    void Stop();
    // False when the front end could not finish its work (a screenshot that was asked for).
    bool FrontEndFinished() const { return frontEndFinished; }

    // Pictures are drawn (in a window or offscreen).
    bool Drawing() const;
    // The automated session has ended (false without one).
    bool SessionFinished() const;
    // The automated session failed a step or found the model apart from the server's state.
    bool SessionFailed() const;

    const std::string& ServerUrl() const { return serverUrl; }
    const std::string& DataDir() const { return dataDir; }
    // "Loading", "Main" or "GamePlay"; empty before the game's state machine exists.
    std::string StateName() const;

private:
    void ProbeServer();

    ProgramOptions options;
    std::string dataDir;
    std::string serverUrl;
    std::unique_ptr<DataFolder> folder;
    std::unique_ptr<Devserver::EmbeddedServer> embedded;
    std::unique_ptr<Engine::FrontEnd> frontEnd;
    std::shared_ptr<Services::DeviceServices> device;
    std::unique_ptr<AutoPlaySession> session;
    bool frontEndFinished = true;
    int startExitCode = 1;
    bool started = false;
    bool stopped = false;
    bool probed = false;
    // The game has been past its loading once: its frames are no longer start-up screens.
    bool pastStartup = false;
};

} // namespace Game::Program
