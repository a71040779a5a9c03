#pragma once
// What the game benchmarks' forked game processes share: whole values over a pipe to the benchmark, the
// process's CPU time, and the game started to its map.
#include <cstddef>
#include <ctime>
#include <unistd.h>

#include "app/GameProgram.h"

namespace Bench {

inline bool WriteAll(int fd, const void* data, std::size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

inline bool ReadAll(int fd, void* data, std::size_t size)
{
    auto* p = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The process's time on all its threads, in seconds.
inline double ProcessSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Plays the started game until its Main state (at most 3,000 frames), then lets the map's intro settle.
inline void PlayToTheMap(Game::Program::GameProgram& program)
{
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 3000 && program.StateName() != "Main"; ++i)
        program.Tick(dt);
    for (int i = 0; i < 120; ++i)
        program.Tick(dt);
}

} // namespace Bench
