// The game program: parses its options and runs the frame loop until the frame count, a quit or a signal.
#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameProgram.h"
#include "engine/core/Application.h"

namespace {

std::atomic<bool> interrupted{false};
// When the signal came, in ns of the monotonic clock (clock_gettime may be called in a signal handler).
std::atomic<long long> signalledAt{0};

long long MonotonicNs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

void OnSignal(int)
{
    if (!interrupted.exchange(true))
        signalledAt = MonotonicNs();
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    Game::Program::ParseResult parsed = Game::Program::ParseOptions(args, std::cout, std::cerr);
    if (!parsed.options)
        return parsed.exitCode;
    const Game::Program::ProgramOptions options = *parsed.options;

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);

    Game::Program::GameProgram program(options);
    if (!program.Start(std::cerr))
        return program.StartExitCode();
    const auto frame = std::chrono::duration<double>(1.0 / options.fps);
    auto last = std::chrono::steady_clock::now();
    for (int i = 0; (options.frames == 0 || i < options.frames) && !interrupted; ++i) {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // An automated session steps the game clock by whole frames, however fast the machine draws them.
        if (options.autoplay)
            dt = 1.0f / 60.0f;
        program.Tick(dt);
        if (Engine::Application::quitRequested() || program.SessionFinished())
            break;
        std::this_thread::sleep_until(now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(frame));
    }
    if (interrupted)
        std::cerr << "[Log] Interrupted: stopping\n";
    // An automated session that ran out of frames failed; one stopped by the player did not.
    const bool stoppedByPlayer = interrupted || Engine::Application::quitRequested();
    const bool sessionFailed =
        program.SessionFailed() || (options.autoplay && !program.SessionFinished() && !stoppedByPlayer);
    program.Stop();
    // How long the stop took from the signal: the frame it came in, the scenes, the server and its connections.
    if (interrupted)
        std::cerr << "[Log] Stopped " << (MonotonicNs() - signalledAt) / 1'000'000 << " ms after the signal\n";
    return program.FrontEndFinished() && !sessionFailed ? 0 : 1;
}
