/*
 * Reads the capsule price and content values from JSON and works out the gems for skipping a wait.
 */
#include "player/model/AccelerationCost.h"

#include <cmath>
#include <limits>

namespace Game::Data::Player::Capsules {

using PlayerData::JsonReader;

// The milliseconds are widened to 64 bits before the multiplication, because the product in ticks
// may not fit an int.
AccelerationCost::AccelerationCost(const PlayerData::Json* data)
    : gemsFactor_(JsonReader::Int(data, "gemsFactor")),
      timeUnit_(static_cast<std::int64_t>(JsonReader::Int(data, "timeUnit")) * Utils::TimeSpan::TicksPerMillisecond)
{}

int AccelerationCost::Calculate(Utils::TimeSpan time) const
{
    if (time.Ticks() <= 0)
        return 0;
    double units = 1;
    // Rounds up: 61 minutes with a 10 minute unit make 7 units, so a factor of 2 costs 14.
    if (timeUnit_.Ticks() > 0)
        units = std::ceil(time.TotalMilliseconds() / timeUnit_.TotalMilliseconds());
    double cost = units * gemsFactor_;
    // Converting a double beyond the int range is undefined, hence the clamping at both ends.
    if (cost >= std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (cost <= std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(cost);
}

CapsuleContents::CapsuleContents(const PlayerData::Json* data)
{
    const PlayerData::Json* coins = JsonReader::Child(data, "coins");
    minCoins_ = JsonReader::Int(coins, "minValue");
    maxCoins_ = JsonReader::Int(coins, "maxValue");
}

} // namespace Game::Data::Player::Capsules
