#pragma once
// The engine's shared random generator.
#include <cstdint>
#include <random>

namespace Engine {

class Random
{
public:
    static void InitState(std::uint32_t seed);
    // A float in [min, max].
    static float Range(float min, float max);
    // An int in [min, max) as the engine gives it; min when max <= min.
    static int Range(int min, int max);
    static float value();
    static std::mt19937& engine();
};

} // namespace Engine
