// The game program itself, headless against its embedded server: start-up to the Main state, the
// stored credentials on the next start, a clean stop on a signal.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/app/RunGame.h"

namespace {

namespace fs = std::filesystem;

using Game::Program::Testing::RunGame;
using Game::Program::Testing::RunOutput;

// Counts occurrences that do not overlap: the search resumes behind each match, so "aa" is found
// once in "aaa". The part must not be empty, or the search would stay at the same position
// forever.
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// Gives each test a new directory under /tmp for the game's data and removes it afterwards, so no
// test starts with credentials another one stored.
class ProgramRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A writable array, because mkdtemp replaces the X's in place. The pointer it returns
        // refers to this local array, hence the copy into the member.
        char pattern[] = "/tmp/game-run-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        ASSERT_NE(made, nullptr);
        data = made;
    }
    void TearDown() override
    {
        // With an error code the removal reports failure without throwing, so an incomplete
        // cleanup does not fail the test.
        std::error_code ec;
        fs::remove_all(data, ec);
    }
    std::string data;
};

TEST_F(ProgramRunTest, AFirstStartSignsUpAndReachesMainAndTheNextStartSignsIn)
{
    const std::string args = "--headless --frames 240 --fps 400 --data " + data;
    RunOutput first = RunGame(args);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find("Executing loading tasks"), std::string::npos) << first.output;
    for (const char* task :
         {"LoadPropertiesLoadingTask", "LoadSettingsLoadingTask", "ConfigLoggingLoadingTask", "IronSourceLoadingTask",
          "SignUpLoadingTask", "GetPlayerStateLoadingTask", "GetProductsLoadingTask", "CacheBlueprintsLoadingTask"}) {
        // The newline keeps a task's name from matching a longer name that begins with it. A count
        // of one also catches a task that ran twice.
        EXPECT_EQ(Count(first.output, std::string("Running ") + task + "\n"), 1) << task;
        EXPECT_EQ(Count(first.output, std::string(task) + " completed"), 1) << task;
    }
    EXPECT_NE(first.output.find("Loading tasks completed"), std::string::npos);
    EXPECT_NE(first.output.find("Game state Main"), std::string::npos);
    EXPECT_NE(first.output.find("MAIN State"), std::string::npos);
    // The guest sign-up, and the device's notification token once the player exists.
    EXPECT_EQ(Count(first.output, "POST http://127.0.0.1:"), 2) << first.output;
    // One of the two POST requests counted above; the guest sign-up is the other.
    EXPECT_EQ(Count(first.output, "/devices?"), 1) << first.output;
    EXPECT_NE(first.output.find("/signup/guest"), std::string::npos);
    EXPECT_EQ(Count(first.output, "[Error]"), 0) << first.output;
    EXPECT_EQ(Count(first.output, "[Exception]"), 0) << first.output;
    // The packaged developer properties ask for the simulated store: its products are listed.
    EXPECT_NE(first.output.find("Get GooglePlay products"), std::string::npos) << first.output;
    EXPECT_TRUE(fs::exists(fs::path(data) / "analytics.jsonl"));

    // The same arguments, and so the same data directory: this start finds what the first one left
    // there.
    RunOutput second = RunGame(args);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    // The stored credentials replace the sign-up, so the log shows no guest request, only a state
    // request that already carries an access token.
    EXPECT_EQ(second.output.find("/signup/guest"), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("/state?access_token="), std::string::npos) << second.output;
    EXPECT_NE(second.output.find("Game state Main"), std::string::npos) << second.output;
}

TEST_F(ProgramRunTest, AnUnreachableServerIsNamedInTheLog)
{
    // A port nothing listens on; the start-up waits behind the server client's connection popup.
    RunOutput run = RunGame("--headless --frames 200 --fps 400 --server http://127.0.0.1:9/ --data " + data);
    // An unreachable server is no failure of the program: it still runs its 200 frames and exits
    // with 0.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("The game server http://127.0.0.1:9/ cannot be reached"), std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("CONNECTION_PROBLEM"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Game state Main"), std::string::npos);
}

TEST_F(ProgramRunTest, BadNumbersExitWithCodeTwo)
{
    RunOutput run = RunGame("--frames abc");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("--frames needs a whole number"), std::string::npos) << run.output;
}

TEST_F(ProgramRunTest, ASignalStopsTheLoopTheServerAndSavesThePreferences)
{
    // With --frames 0 the game does not end by itself, so the signal below has to be what stops
    // it.
    const std::string command = std::string(GAME_PROGRAM_PATH) + " --headless --frames 0 --data " + data;
    // The child becomes the shell, and the shell's own exec replaces it with the game. The pid
    // therefore stays the game's, and the signal reaches the game and not a shell waiting for it.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(), nullptr);
        ::_exit(127);
    }
    // Give it time to start, sign up and store its credentials.
    for (int i = 0; i < 100 && !fs::exists(fs::path(data) / "prefs.json"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The file's existence does not show that the start-up around it has finished, so the game
    // gets a little longer before the signal.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // True only if the program ended by its own exit. A process killed by an unhandled SIGTERM
    // fails here, before its exit code is looked at.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(fs::exists(fs::path(data) / "prefs.json"));
    EXPECT_TRUE(fs::exists(fs::path(data) / "devserver.db"));
}

TEST_F(ProgramRunTest, CtrlCDuringAutomatedPlayStopsCleanly)
{
    // The log lies beside the game's data directory, not in it. The shell opens it before the game
    // starts, so its directory must exist already, as it does after SetUp.
    const std::string log = data + "/run.log";
    const std::string command =
        std::string(GAME_PROGRAM_PATH) + " --headless --autoplay --test-mode --mute --data " + data + "/game";
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", ("exec " + command + " >" + log + " 2>&1").c_str(), nullptr);
        ::_exit(127);
    }
    // Into the scenario: the first challenge has started.
    auto contains = [&log](const std::string& text) {
        // Opened anew on each call, so it sees what the game has written since. A log that does
        // not exist yet reads as empty text, and the answer is false.
        std::ifstream in(log);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return all.find(text) != std::string::npos;
    };
    // Waits at most 300 times 100 ms, 30 seconds. The signal is sent after that even if the step
    // was not reached.
    for (int i = 0; i < 300 && !contains("Autoplay step 3/"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(::kill(pid, SIGINT), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Read after waitpid has returned, when the game can add nothing more to the log.
    EXPECT_TRUE(contains("Interrupted: stopping"));
    EXPECT_TRUE(contains("Game stopped after"));
    EXPECT_TRUE(fs::exists(fs::path(data) / "game" / "prefs.json"));
    EXPECT_TRUE(fs::exists(fs::path(data) / "game" / "devserver.db"));
}

TEST_F(ProgramRunTest, ADisplayWithoutADisplayServerOpensNoWindowAndTheLogSaysWhatWasOpened)
{
    // An X server for display :77 has its socket at this path. With one present a window could
    // open, and the test would prove nothing.
    if (fs::exists("/tmp/.X11-unix/X77"))
        GTEST_SKIP() << "display :77 has a server here";
    // The settings are placed before the program's path, so this text is itself an env command. It
    // removes the Wayland and SDL driver variables, which could otherwise lead to a working
    // display despite the dead DISPLAY.
    RunOutput run = RunGame("--frames 20 --fps 400 --mute --data " + data + "/game",
                            "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:77");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Game started (window)"), std::string::npos) << run.output;
    // Either fallback will do, since which one is available depends on the machine.
    EXPECT_TRUE(run.output.find("Game started (offscreen)") != std::string::npos ||
                run.output.find("Game started (headless)") != std::string::npos)
        << run.output;
}

TEST_F(ProgramRunTest, TheGameIsServedAndStopsWithinASecondWhileAThousandIdleConnectionsAreOpen)
{
    const std::string log = data + "/run.log";
    // The leak check at exit walks every thread the process had; it belongs to the test build, not to the stop.
    const std::string command = "env ASAN_OPTIONS=detect_leaks=0 " + std::string(GAME_PROGRAM_PATH) +
                                " --headless --no-draw --frames 0 --data " + data + "/game";
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl("/bin/sh", "sh", "-c", ("exec " + command + " >" + log + " 2>&1").c_str(), nullptr);
        ::_exit(127);
    }
    // A failed check leaves no game running.
    struct Reaper
    {
        pid_t pid;
        // Runs on every way out of the test, including the early return of a failed ASSERT. A pid
        // of 0 means the game has already been waited for.
        ~Reaper()
        {
            if (pid > 0 && ::kill(pid, SIGKILL) == 0)
                ::waitpid(pid, nullptr, 0);
        }
    } reaper{pid};
    auto text = [&log] {
        std::ifstream in(log);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // The embedded server's port, from the start line.
    const std::string marker = "game server http://127.0.0.1:";
    int port = 0;
    for (int i = 0; i < 300 && port == 0; ++i) {
        const std::string all = text();
        if (auto at = all.find(marker); at != std::string::npos)
            port = std::atoi(all.c_str() + at + marker.size());
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(port, 0) << text();
    std::vector<int> idle;
    for (int i = 0; i < 1000; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Nothing is ever sent on these sockets, so each one stays an open connection without a
        // request.
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0) << i;
        idle.push_back(fd);
    }
    // The game's own client is served meanwhile: sign-up, state and the rest of the start-up reach the map.
    bool onMap = false;
    // Up to 600 times 50 ms, 30 seconds, for the start-up to finish beside the idle connections.
    for (int i = 0; i < 600 && !onMap; ++i) {
        onMap = text().find("Game state Main") != std::string::npos;
        if (!onMap)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(onMap) << text();
    // Taken before the signal, so the measured time covers the whole stop.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // The child has been reaped and its pid may be given to another process, so the destructor
    // must not signal it.
    reaper.pid = 0;
    const auto took = std::chrono::steady_clock::now() - start;
    // Closed only after the game has ended; closing them earlier would let the server stop without
    // the open connections this test is about.
    for (int fd : idle)
        ::close(fd);
    ASSERT_TRUE(WIFEXITED(status)) << text();
    EXPECT_EQ(WEXITSTATUS(status), 0) << text();
    EXPECT_NE(text().find("Game stopped after"), std::string::npos) << text();
    // The game's own stop, from the signal to the end of its last step, within a second.
    const std::string stopped = "Stopped ";
    // The capital S matters: "Game stopped after" does not match this marker.
    const auto at = text().find(stopped);
    ASSERT_NE(at, std::string::npos) << text();
    // Reads the digits right behind the marker, so "Stopped 85" gives 85.
    const int stopMs = std::atoi(text().c_str() + at + stopped.size());
    EXPECT_LT(stopMs, 1000) << text();
    // The process's exit after it (the sanitizers' bookkeeping of a thousand ended workers in this build) is given
    // a margin on top.
    EXPECT_LT(took, std::chrono::seconds(2)) << text();
}

} // namespace
