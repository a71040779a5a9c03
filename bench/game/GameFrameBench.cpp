// Frame time of the whole game program against its embedded server: on the map, and in challenges of 4,000 and
// 27,000 voxels; the game's logic alone (nothing drawn) and drawn offscreen (EGL, Mesa's llvmpipe). Each benchmark
// plays a fresh game in a child process of its own, which reports the time of every measured frame
// (GAME_FRAME_BENCH_LOG=1 shows the games' logs; GAME_FRAME_BENCH_SHOT=DIR writes each drawn game's last frame
// there as PNG).
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/GameProgram.h"
#include "bench/game/BenchChallenge.h"
#include "bench/game/BenchChild.h"
#include "engine/log/Debug.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "game/constructor/GameVoxelConstructor.h"
#include "game/contracts/GameStateGamePlayParamters.h"
#include "game/flow/states/GameLogic.h"
#include "game/flow/states/GameStateGamePlay.h"
#include "player/blueprints/BlueprintDefinition.h"
#include "player/challenges/ChallengeDefinition.h"

namespace {

using Game::PlayerData::Json;

constexpr int kFrames = 300;

using GameBench::BenchChallenge;

// sx x sy voxels, sz high (z is up in blueprints), the lower half standing from the start.
std::shared_ptr<Game::GameData::BlueprintDefinition> Model(int sx, int sy, int sz)
{
    Json voxels = Json::array();
    for (int x = 0; x < sx; ++x)
        for (int y = 0; y < sy; ++y)
            for (int z = 0; z < sz; ++z)
                voxels.push_back({{"position", std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(z)},
                                  {"color", (x + y + z) % 4}});
    Json doc = {{"id", "bench" + std::to_string(sx * sy * sz)},
                {"version", 1},
                {"fixedRows", sz / 2},
                {"size", {{"x", sx}, {"y", sy}, {"z", sz}}},
                {"palette", {"FF0000", "00FF00", "0000FF", "FFFFFF"}},
                {"voxels", voxels}};
    return std::make_shared<Game::GameData::BlueprintDefinition>(doc);
}

using Bench::ProcessSeconds;
using Bench::ReadAll;
using Bench::WriteAll;

// The child: start-up to the map, optionally the challenge, then the measured frames (two doubles each, seconds
// of wall-clock time and of the process's time),
// after two values: whether the game draws (1) or not (0), and the seconds the challenge took to start; last the
// draw calls of the last frame drawn and the share of the measured frames drawn.
// A challenge of 0 voxels plays none: the frames are the map's.
[[noreturn]] void PlayAndMeasure(int fd, bool draw, int voxels, const std::string& shot)
{
    char pattern[] = "/tmp/game-frames-XXXXXX";
    const char* data = ::mkdtemp(pattern);
    if (!data)
        ::_exit(2);
    Game::Program::ProgramOptions options;
    options.frontEnd.headless = true;
    options.frontEnd.draw = draw;
    options.frontEnd.mute = true;
    options.dataDir = data;
    options.testMode = true;
    options.frontEnd.screenshot = shot;
    // Challenges are measured on a 1280x720 screen; the map on the default phone screen.
    if (voxels > 0) {
        options.frontEnd.width = 1280;
        options.frontEnd.height = 720;
    }
    int code = 0;
    {
        Game::Program::GameProgram program(options);
        std::ostringstream err;
        if (!program.Start(err))
            ::_exit(3);
        Bench::PlayToTheMap(program);
        const float dt = 1.0f / 60.0f;
        const auto challengeBegin = std::chrono::steady_clock::now();
        if (voxels > 0) {
            // 20 x 20 x 10 for 4,000 voxels, 30 x 30 x 30 for 27,000.
            auto model = voxels == 4000 ? Model(20, 20, 10) : Model(30, 30, voxels / 900);
            auto* logic = Game::Logic::GameLogic::Instance();
            logic->SwitchToState(
                Game::Logic::GameState::GamePlay,
                std::make_shared<Game::Logic::GameStateGamePlayParamters>(std::make_shared<BenchChallenge>(), model));
            auto playing = [] {
                auto* gameplay = Game::Logic::GameLogic::GetGameStateGamePlay();
                auto* constructor = gameplay ? gameplay->Constructor() : nullptr;
                return constructor && constructor->IsPlaying();
            };
            for (int i = 0; i < 3000 && !playing(); ++i)
                program.Tick(dt);
            if (!playing())
                code = 4;
            for (int i = 0; i < 60; ++i)
                program.Tick(dt);
        } else if (program.StateName() != "Main") {
            code = 4;
        }
        double drawing = program.Drawing() ? 1 : 0;
        const double startSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - challengeBegin).count();
        if (code == 0 && !(WriteAll(fd, &drawing, sizeof drawing) && WriteAll(fd, &startSeconds, sizeof startSeconds)))
            code = 5;
        const int drawnBefore = Engine::RenderSystem::Get().framesDrawn();
        int drawnLast = drawnBefore;
        for (int i = 0; code == 0 && i < kFrames; ++i) {
            auto begin = std::chrono::steady_clock::now();
            const double cpuBegin = ProcessSeconds();
            program.Tick(dt);
            // The frame is measured until it is really drawn (the driver queues its work).
            if (auto* backend = drawing > 0 ? Engine::RenderSystem::Get().backend() : nullptr)
                backend->Finish();
            const int drawnNow = Engine::RenderSystem::Get().framesDrawn();
            double seconds[3] = {std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count(),
                                 ProcessSeconds() - cpuBegin, drawnNow != drawnLast ? 1.0 : 0.0};
            drawnLast = drawnNow;
            if (!WriteAll(fd, seconds, sizeof seconds))
                code = 5;
        }
        auto* backend = drawing > 0 ? Engine::RenderSystem::Get().backend() : nullptr;
        double drawCalls = backend ? backend->drawCalls() : 0;
        double drawn = static_cast<double>(Engine::RenderSystem::Get().framesDrawn() - drawnBefore) / kFrames;
        if (code == 0 && !(WriteAll(fd, &drawCalls, sizeof drawCalls) && WriteAll(fd, &drawn, sizeof drawn)))
            code = 5;
        program.Stop();
    }
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    ::_exit(code);
}

void Frames(benchmark::State& state, bool draw, int voxels)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    std::cout.flush();
    pid_t pid = ::fork();
    if (pid == 0) {
        // The game's log goes nowhere: the figures are the output.
        ::close(fds[0]);
        if (!std::getenv("GAME_FRAME_BENCH_LOG")) {
            int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
        }
        const char* shots = std::getenv("GAME_FRAME_BENCH_SHOT");
        std::string shot = shots && draw ? std::string(shots) + "/" +
                                               (voxels > 0 ? "challenge" + std::to_string(voxels) : "map") + ".png"
                                         : "";
        PlayAndMeasure(fds[1], draw, voxels, shot);
    }
    ::close(fds[1]);
    double drawing = 0, startSeconds = 0;
    bool ok = ReadAll(fds[0], &drawing, sizeof drawing) && ReadAll(fds[0], &startSeconds, sizeof startSeconds);
    double cpuSeconds = 0, drawnSeconds = 0;
    int frames = 0, drawnFrames = 0;
    for (auto _ : state) {
        double seconds[3] = {0, 0, 0};
        if (!ok || !ReadAll(fds[0], seconds, sizeof seconds)) {
            state.SkipWithError("the game stopped before its frames were measured");
            break;
        }
        state.SetIterationTime(seconds[0]);
        cpuSeconds += seconds[1];
        ++frames;
        if (seconds[2] > 0) {
            drawnSeconds += seconds[0];
            ++drawnFrames;
        }
    }
    // The process's time per frame (LP_NUM_THREADS=1: the frame on one core).
    if (frames > 0)
        state.counters["cpu_ms"] = cpuSeconds * 1000.0 / frames;
    double drawCalls = 0, drawn = 0;
    if (ok && ReadAll(fds[0], &drawCalls, sizeof drawCalls) && ReadAll(fds[0], &drawn, sizeof drawn) && draw) {
        state.counters["draw_calls"] = drawCalls;
        // The share of the measured frames that were drawn (the others showed no change and were left as they were).
        state.counters["drawn_frames"] = drawn;
        // The wall time of a frame that was drawn.
        if (drawnFrames > 0)
            state.counters["drawn_frame_ms"] = drawnSeconds * 1000.0 / drawnFrames;
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (draw)
        state.SetLabel(drawing > 0 ? "drawn offscreen" : "nothing drawn: no OpenGL");
    // From the switch to the challenge to its first playable frame (the initial voxels built).
    if (voxels > 0)
        state.counters["start_s"] = startSeconds;
}

void BM_MapFrame_Logic(benchmark::State& state)
{
    Frames(state, false, 0);
}
void BM_MapFrame_Rendered(benchmark::State& state)
{
    Frames(state, true, 0);
}
void BM_Challenge4000Frame_Logic(benchmark::State& state)
{
    Frames(state, false, 4000);
}
void BM_Challenge4000Frame_Rendered(benchmark::State& state)
{
    Frames(state, true, 4000);
}
// The whole frame of the running game (engine passes, the constructor, physics, UI), nothing drawn.
void BM_Challenge27000Frame_Logic(benchmark::State& state)
{
    Frames(state, false, 27000);
}

BENCHMARK(BM_MapFrame_Logic)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrame_Rendered)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Challenge4000Frame_Logic)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Challenge4000Frame_Rendered)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Challenge27000Frame_Logic)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
