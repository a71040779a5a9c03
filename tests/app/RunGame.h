#pragma once
// Runs the game program of this build and keeps what it printed and how it exited.
#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace Game::Program::Testing {

struct RunOutput
{
    std::string output;
    int exitCode = -1;
};

// Runs the program with the arguments (stdout and stderr together), after the environment settings given.
inline RunOutput RunGame(const std::string& args, const std::string& environment = "")
{
    RunOutput run;
    std::string command = environment + " " + std::string(GAME_PROGRAM_PATH) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe))
        run.output += buffer.data();
    int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

} // namespace Game::Program::Testing
