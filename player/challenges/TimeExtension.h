#pragma once
// The offer of extra time after losing on time.
#include <optional>

#include "foundation/core/TimeHelper.h"
#include "player/model/JsonReader.h"

namespace Game::Logic::Gameplay::GameRules {

class TimeExtension
{
public:
    TimeExtension(Utils::TimeSpan time, int cost, bool ads) : time_(time), cost_(cost), ads_(ads) {}

    // None for an absent node; "seconds" (rounded to whole milliseconds), "gems", "ads".
    static std::optional<TimeExtension> Parse(const PlayerData::Json* data);

    Utils::TimeSpan Time() const { return time_; }
    int Cost() const { return cost_; }
    bool Ads() const { return ads_; }

    friend bool operator==(const TimeExtension&, const TimeExtension&) = default;

private:
    Utils::TimeSpan time_;
    int cost_ = 0;
    bool ads_ = false;
};

} // namespace Game::Logic::Gameplay::GameRules
