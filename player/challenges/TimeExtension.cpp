/*
 * Reads an offer of extra time from JSON, turning fractional seconds into a tick-based time span.
 */
#include "player/challenges/TimeExtension.h"

#include <algorithm>
#include <cmath>

namespace Game::Logic::Gameplay::GameRules {

using PlayerData::JsonReader;

std::optional<TimeExtension> TimeExtension::Parse(const PlayerData::Json* data)
{
    // Lets TimeLimitRule::Create pass on the result of its "extension" lookup without a check of
    // its own.
    if (data == nullptr)
        return std::nullopt;
    // Kept well inside the tick range so the rounding cannot overflow.
    double seconds = std::clamp(JsonReader::Double(data, "seconds"), -1e10, 1e10);
    // Rounds to the nearest millisecond: 0.0126 seconds is 12.6 and becomes 13.
    auto ms = static_cast<std::int64_t>(std::llround(seconds * 1000.0));
    return TimeExtension(Utils::TimeSpan(ms * Utils::TimeSpan::TicksPerMillisecond), JsonReader::Int(data, "gems"),
                         JsonReader::Bool(data, "ads"));
}

} // namespace Game::Logic::Gameplay::GameRules
