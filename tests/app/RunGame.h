#pragma once
// Runs the game program of this build and keeps what it printed and how it exited.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Game::Program::Testing {

struct RunOutput
{
    std::string output;
    int exitCode = -1;
    // The program was still running at its time limit and was stopped; `output` ends with where its threads stood.
    bool timedOut = false;
};

namespace Detail {

// What a command printed, stdout and stderr together.
inline std::string Capture(const std::string& command)
{
    std::string text;
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        ::pclose(pipe);
    }
    return text;
}

// The top frames of every thread of a running process, when gdb is at hand.
inline std::string ThreadStacks(pid_t pid)
{
    if (Capture("command -v gdb").empty())
        return "(no gdb on this machine for the threads' stacks)\n";
    return Capture(
        "gdb -p " + std::to_string(pid) +
        " -batch -nx -ex 'set pagination off' -ex 'thread apply all bt 10' 2>/dev/null | grep -E '^(Thread|#)'");
}

} // namespace Detail

// Runs the program with the arguments (stdout and stderr together), after the environment settings given
// ("NAME=value ..."). With a time limit, a program still running then is stopped, its threads' stacks kept first.
inline RunOutput RunGame(const std::string& args, const std::string& environment = "", int limitSeconds = 0)
{
    RunOutput run;
    int out[2];
    if (::pipe(out) != 0)
        return run;
    // env runs the program in the shell's own process, so the pid is the game's.
    const std::string command = "exec env " + environment + " " + std::string(GAME_PROGRAM_PATH) + " " + args + " 2>&1";
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(out[0]);
        ::close(out[1]);
        return run;
    }
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    char buffer[4096];
    while (true) {
        int waitMs = -1;
        if (limitSeconds > 0) {
            const auto left = deadline - std::chrono::steady_clock::now();
            waitMs = static_cast<int>(
                std::max<long long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
        }
        pollfd in{out[0], POLLIN, 0};
        const int ready = ::poll(&in, 1, waitMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            run.timedOut = true;
            break;
        }
        const ssize_t got = ::read(out[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        run.output.append(buffer, static_cast<size_t>(got));
    }
    int status = 0;
    if (run.timedOut) {
        // Its last lines again after the stacks (the main thread's last), where a log's tail shows them.
        const std::string stacks = Detail::ThreadStacks(pid);
        size_t tail = run.output.size();
        for (int lines = 0; tail > 0; --tail)
            if (run.output[tail - 1] == '\n' && tail != run.output.size() && ++lines == 5)
                break;
        run.output += "\n[test] the program was still running after " + std::to_string(limitSeconds) +
                      " s; its threads:\n" + stacks + "[test] its last lines:\n" + run.output.substr(tail);
        // A stop as on a signal first; a program that does not end on it is killed.
        ::kill(pid, SIGTERM);
        bool ended = false;
        for (int i = 0; i < 50 && !ended; ++i) {
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    } else if (::waitpid(pid, &status, 0) == pid) {
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    ::close(out[0]);
    return run;
}

} // namespace Game::Program::Testing
