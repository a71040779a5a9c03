#pragma once
// The gem price rule of opening a capsule at once, and what a capsule holds.
#include "foundation/core/TimeHelper.h"
#include "player/model/JsonReader.h"

namespace Game::Data::Player::Capsules {

class AccelerationCost
{
public:
    AccelerationCost() = default;
    // "gemsFactor" and "timeUnit" (milliseconds, 32-bit).
    explicit AccelerationCost(const PlayerData::Json* data);
    AccelerationCost(int gemsFactor, Utils::TimeSpan timeUnit) : gemsFactor_(gemsFactor), timeUnit_(timeUnit) {}

    int GemsFactor() const { return gemsFactor_; }
    void GemsFactor(int v) { gemsFactor_ = v; }
    Utils::TimeSpan TimeUnit() const { return timeUnit_; }
    void TimeUnit(Utils::TimeSpan v) { timeUnit_ = v; }

    // GemsFactor per started time unit of `time`; no time left costs 0. A time
    // unit that is not positive counts the whole time as one unit.
    int Calculate(Utils::TimeSpan time) const;

private:
    int gemsFactor_ = 0;
    Utils::TimeSpan timeUnit_;
};

class CapsuleContents
{
public:
    CapsuleContents() = default;
    CapsuleContents(int minCoins, int maxCoins) : minCoins_(minCoins), maxCoins_(maxCoins) {}
    // "coins"."minValue" and "coins"."maxValue".
    explicit CapsuleContents(const PlayerData::Json* data);

    int MinCoins() const { return minCoins_; }
    void MinCoins(int v) { minCoins_ = v; }
    int MaxCoins() const { return maxCoins_; }
    void MaxCoins(int v) { maxCoins_ = v; }

private:
    int minCoins_ = 0;
    int maxCoins_ = 0;
};

} // namespace Game::Data::Player::Capsules
