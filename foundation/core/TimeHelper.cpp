/*
 * Represents dates as tick counts and converts them to calendar fields, local time and epoch
 * milliseconds. Every reading of the present goes through the device clock, which a function can
 * replace, and server time is that clock plus a stored difference. Local conversions ask the C
 * library for the zone offset at the instant concerned. Range checks throw, while shifts by a zone
 * offset or the server difference stop at the ends of the range.
 */
#include "foundation/core/TimeHelper.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <utility>

#include "engine/core/Format.h"

namespace Game::Utils {

namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t EpochDays = 719162;
// 719162 days of 864000000000 ticks make 621355968000000000, the tick count of the Unix epoch.
constexpr std::int64_t EpochTicks = EpochDays * TimeSpan::TicksPerDay;

// An empty function means the system clock is used.
std::function<DateTime()>& DeviceClock()
{
    static std::function<DateTime()> clock;
    return clock;
}

// Tests the range while the value is still a double, because casting NaN or a number too large for
// 64 bits is undefined. MaxTicks rounds up as a double, so the DateTime constructor's exact
// integer check is still needed after this one.
std::int64_t CheckedTicks(double ticks)
{
    if (!std::isfinite(ticks) || ticks < static_cast<double>(DateTime::MinTicks) ||
        ticks > static_cast<double>(DateTime::MaxTicks))
        throw std::out_of_range("The date-time is outside the range 0001-01-01 to 9999-12-31");
    return static_cast<std::int64_t>(ticks);
}

std::chrono::year_month_day CivilDate(std::int64_t ticks)
{
    // Ticks are never negative here, so the division rounds down to the start of the day; tick 0
    // becomes day -719162, which is 0001-01-01.
    auto days = std::chrono::sys_days(std::chrono::days(ticks / TimeSpan::TicksPerDay - EpochDays));
    return std::chrono::year_month_day(days);
}

// Lets a conversion near either end of the range settle on the limit where the DateTime
// constructor would throw.
std::int64_t Clamp(std::int64_t ticks)
{
    if (ticks < DateTime::MinTicks)
        return DateTime::MinTicks;
    if (ticks > DateTime::MaxTicks)
        return DateTime::MaxTicks;
    return ticks;
}

// Offset of local time from UTC, in seconds, at the UTC instant given in ticks.
std::int64_t LocalOffsetSecondsAt(std::int64_t utcTicks)
{
    std::time_t t = static_cast<std::time_t>((utcTicks - EpochTicks) / TimeSpan::TicksPerSecond);
    std::tm local{};
    // If the library cannot convert the instant, local time is treated as UTC.
    if (!localtime_r(&t, &local))
        return 0;
    // Seconds east of UTC, daylight saving included.
    return local.tm_gmtoff;
}

std::int64_t SystemUtcTicks()
{
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // The ratio makes one unit equal one tick, so the count can be added to EpochTicks directly.
    auto hundredNs = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>>(now);
    return EpochTicks + hundredNs.count();
}

} // namespace

TimeSpan TimeSpan::FromMilliseconds(double ms)
{
    // The cast drops any fraction of a tick: 0.00019 ms is 1.9 ticks and gives 1. Here and in the
    // functions below, the product must fit in 64 bits.
    return TimeSpan(static_cast<std::int64_t>(ms * static_cast<double>(TicksPerMillisecond)));
}
TimeSpan TimeSpan::FromSeconds(double s)
{
    return TimeSpan(static_cast<std::int64_t>(s * static_cast<double>(TicksPerSecond)));
}
TimeSpan TimeSpan::FromMinutes(double m)
{
    return TimeSpan(static_cast<std::int64_t>(m * static_cast<double>(TicksPerMinute)));
}
TimeSpan TimeSpan::FromHours(double h)
{
    return TimeSpan(static_cast<std::int64_t>(h * static_cast<double>(TicksPerHour)));
}
TimeSpan TimeSpan::FromDays(double d)
{
    return TimeSpan(static_cast<std::int64_t>(d * static_cast<double>(TicksPerDay)));
}

DateTime::DateTime(std::int64_t ticks, DateTimeKind kind) : ticks_(ticks), kind_(kind)
{
    if (ticks < MinTicks || ticks > MaxTicks)
        throw std::out_of_range("The date-time is outside the range 0001-01-01 to 9999-12-31");
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind kind)
    : kind_(kind)
{
    using namespace std::chrono;
    year_month_day ymd{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows month lengths and leap years, so 29 February passes only in a leap year. Second
    // 60 is refused.
    if (year < 1 || year > 9999 || !ymd.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59 || millisecond < 0 || millisecond > 999)
        throw std::out_of_range("The date-time components do not name a valid date-time");
    // sys_days counts from 1970, so 1970-01-02 is day 1 and becomes 719163.
    std::int64_t days = sys_days(ymd).time_since_epoch().count() + EpochDays;
    ticks_ = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

DateTime DateTime::UtcNow()
{
    return TimeHelper::DeviceUtcNow();
}

DateTime DateTime::Now()
{
    return UtcNow().ToLocalTime();
}

int DateTime::Year() const
{
    return static_cast<int>(CivilDate(ticks_).year());
}
int DateTime::Month() const
{
    return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).month()));
}
int DateTime::Day() const
{
    return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).day()));
}

DateTime DateTime::ToUniversalTime() const
{
    if (kind_ == DateTimeKind::Utc)
        return *this;
    // The offset depends on the instant: guess with the local ticks, then correct once.
    std::int64_t guess = ticks_ - LocalOffsetSecondsAt(ticks_) * TimeSpan::TicksPerSecond;
    // Suppose the offset goes from +1 to +2 hours at 01:00 UTC. Local 01:30, read as UTC, gives +2
    // and a guess of 23:30 the day before; the offset there is +1, so the result is 00:30, as it
    // should be.
    std::int64_t utc = ticks_ - LocalOffsetSecondsAt(guess) * TimeSpan::TicksPerSecond;
    return DateTime(Clamp(utc), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const
{
    if (kind_ == DateTimeKind::Local)
        return *this;
    std::int64_t local = ticks_ + LocalOffsetSecondsAt(ticks_) * TimeSpan::TicksPerSecond;
    return DateTime(Clamp(local), DateTimeKind::Local);
}

DateTime DateTime::AddMilliseconds(double ms) const
{
    // The sum is made in double, whose step near present-day tick counts is 128 ticks, or 12.8
    // microseconds. Add works on whole ticks and stays exact.
    return DateTime(CheckedTicks(static_cast<double>(ticks_) + ms * static_cast<double>(TimeSpan::TicksPerMillisecond)),
                    kind_);
}

const DateTime TimeHelper::ReferenceDate(EpochTicks, DateTimeKind::Utc);
TimeSpan TimeHelper::serverDeltaTime;

DateTime TimeHelper::ServerTime()
{
    return DateTime(Clamp(DeviceUtcNow().Ticks() + serverDeltaTime.ticks), DateTimeKind::Utc);
}

void TimeHelper::ServerTime(const DateTime& value)
{
    // Storing only the difference lets server time run on between responses: server 12:00:05
    // against device 12:00:00 stores 5 seconds, and at device 12:01:00 ServerTime gives 12:01:05.
    // Setting the device clock shifts the result until the next call.
    serverDeltaTime = value - DeviceUtcNow();
}

// A moment 1.9 ms before the epoch is -19000 ticks and gives -1, not -2.
std::int64_t TimeHelper::GetTimestamp(const DateTime& dateTime)
{
    // Integer division truncates toward zero; a double would lose ticks far from the epoch.
    return (dateTime.ToUniversalTime() - ReferenceDate).ticks / TimeSpan::TicksPerMillisecond;
}

DateTime TimeHelper::GetDateTime(std::int64_t timestamp)
{
    constexpr std::int64_t perMs = TimeSpan::TicksPerMillisecond;
    // The limits are -62135596800000 and 253402300799999. Comparing in milliseconds first keeps
    // the multiplication below from overflowing on extreme timestamps.
    const std::int64_t lowest = (DateTime::MinTicks - EpochTicks) / perMs;
    const std::int64_t highest = (DateTime::MaxTicks - EpochTicks) / perMs;
    if (timestamp < lowest || timestamp > highest)
        throw std::out_of_range("The date-time is outside the range 0001-01-01 to 9999-12-31");
    return DateTime(EpochTicks + timestamp * perMs, DateTimeKind::Utc);
}

TimeSpan TimeHelper::GetZoneOffset()
{
    // Taken for the present instant, so the answer changes with daylight saving.
    return TimeSpan(LocalOffsetSecondsAt(DeviceUtcNow().Ticks()) * TimeSpan::TicksPerSecond);
}

std::string TimeHelper::ToString(const TimeSpan& timeSpan)
{
    // Total hours keep whole days in the display: 1 day, 1 hour, 2 minutes and 3 seconds gives
    // "25:02:03", where Hours() would give 1.
    return Engine::Format("{0:D2}:{1:D2}:{2:D2}", static_cast<int>(timeSpan.TotalHours()), timeSpan.Minutes(),
                          timeSpan.Seconds());
}

std::string TimeHelper::ToString(const DateTime& dateTime)
{
    return Engine::Format("{0:D4}/{1:D2}/{2:D2}", dateTime.Year(), dateTime.Month(), dateTime.Day());
}

void TimeHelper::SetDeviceClock(std::function<DateTime()> utcNow)
{
    DeviceClock() = std::move(utcNow);
}

DateTime TimeHelper::DeviceUtcNow()
{
    // The replacement's ticks are relabelled as UTC without conversion, so it must return UTC. It
    // must not call DateTime::UtcNow, which leads back here.
    if (auto& clock = DeviceClock())
        return DateTime::SpecifyKind(clock(), DateTimeKind::Utc);
    return DateTime(SystemUtcTicks(), DateTimeKind::Utc);
}

} // namespace Game::Utils
