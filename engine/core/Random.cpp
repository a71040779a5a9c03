/*
 * Draws floats and integers from one Mersenne Twister shared by all callers, seeded from the
 * random device until InitState reseeds it for a repeatable sequence.
 */
#include "engine/core/Random.h"

namespace Engine {

std::mt19937& Random::engine()
{
    static std::mt19937 e{std::random_device{}()};
    return e;
}

void Random::InitState(std::uint32_t seed)
{
    engine().seed(seed);
}

float Random::Range(float min, float max)
{
    if (max < min)
        std::swap(min, max);
    std::uniform_real_distribution<float> d(min, max);
    return d(engine());
}

int Random::Range(int min, int max)
{
    if (max <= min)
        return min;
    // The distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(engine());
}

float Random::value()
{
    return Range(0.0f, 1.0f);
}

} // namespace Engine
