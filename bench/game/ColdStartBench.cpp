// Process start to the Main state, headless, against the embedded local server, with a fresh data folder
// each time (so the player signs up). Iteration time is the wall time; process_cpu_s is the process's own
// (user + system) time until it reached Main. draw:0 runs the game's logic alone (--no-draw), draw:1 draws
// its frames offscreen where OpenGL is available, as a plain --headless run does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Start
{
    double wallSeconds = 0;
    double cpuSeconds = 0;
    bool reachedMain = false;
};

Start RunToMain(const std::string& program, int fps, bool draw)
{
    Start result;
    char pattern[] = "/tmp/game-cold-XXXXXX";
    const char* data = ::mkdtemp(pattern);
    if (!data)
        return result;
    int out[2];
    if (::pipe(out) != 0)
        return result;
    const std::string fpsText = std::to_string(fps);
    std::vector<const char*> args = {program.c_str(), "--headless",    "--frames", "0",
                                     "--fps",         fpsText.c_str(), "--data",   data};
    if (!draw)
        args.push_back("--no-draw");
    args.push_back(nullptr);
    auto begin = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(out[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execv(program.c_str(), const_cast<char* const*>(args.data()));
        ::_exit(127);
    }
    ::close(out[1]);
    FILE* lines = ::fdopen(out[0], "r");
    char buffer[8192];
    while (lines && std::fgets(buffer, sizeof buffer, lines))
        if (std::string(buffer).find("Game state Main") != std::string::npos) {
            result.reachedMain = true;
            break;
        }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    ::kill(pid, SIGKILL);
    int status = 0;
    struct rusage usage
    {};
    ::wait4(pid, &status, 0, &usage);
    if (lines)
        std::fclose(lines);
    result.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    return result;
}

void BM_ColdStartToMain(benchmark::State& state)
{
    const char* named = std::getenv("GAME_PROGRAM");
    const std::string program = named && *named ? named : GAME_PROGRAM_PATH;
    const int fps = static_cast<int>(state.range(0));
    const bool draw = state.range(1) != 0;
    double cpu = 0;
    for (auto _ : state) {
        Start start = RunToMain(program, fps, draw);
        if (!start.reachedMain) {
            state.SkipWithError("the game did not reach the Main state");
            return;
        }
        state.SetIterationTime(start.wallSeconds);
        cpu += start.cpuSeconds;
    }
    state.counters["process_cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_ColdStartToMain)
    ->ArgNames({"fps", "draw"})
    ->Args({60, 0})
    ->Args({60, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

BENCHMARK_MAIN();
