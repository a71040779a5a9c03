#pragma once
// Server-corrected clock, millisecond timestamps and time display formats.
#include <cstdint>
#include <functional>
#include <string>

namespace Game::Utils {

// A signed duration in 100-nanosecond ticks.
struct TimeSpan
{
    static constexpr std::int64_t TicksPerMillisecond = 10000;
    static constexpr std::int64_t TicksPerSecond = TicksPerMillisecond * 1000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    std::int64_t ticks = 0;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t t) : ticks(t) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond)
    {}

    static constexpr TimeSpan FromTicks(std::int64_t t) { return TimeSpan(t); }
    static TimeSpan FromMilliseconds(double ms);
    static TimeSpan FromSeconds(double s);
    static TimeSpan FromMinutes(double m);
    static TimeSpan FromHours(double h);
    static TimeSpan FromDays(double d);

    constexpr std::int64_t Ticks() const { return ticks; }
    // Components carry the sign of the span (as integer division gives).
    constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
    constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }

    constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks + b.ticks); }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(a.ticks - b.ticks); }
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;
};

enum class DateTimeKind
{
    Unspecified = 0,
    Utc = 1,
    Local = 2,
};

// A calendar date and time in 100-nanosecond ticks since 0001-01-01 00:00:00,
// from 0001-01-01 to 9999-12-31 23:59:59.9999999, with the kind of clock it reads.
class DateTime
{
public:
    static constexpr std::int64_t MinTicks = 0;
    static constexpr std::int64_t MaxTicks = 3155378975999999999LL;

    constexpr DateTime() = default;
    // Throws std::out_of_range outside the range above.
    explicit DateTime(std::int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    // Throws std::out_of_range for a date that does not exist.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    // The device's clock (settable for tests through TimeHelper::SetDeviceClock).
    static DateTime UtcNow();
    static DateTime Now();

    std::int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    // Utc stays; Local and Unspecified are taken as the device's local time.
    DateTime ToUniversalTime() const;
    // Local stays; Utc and Unspecified are taken as UTC.
    DateTime ToLocalTime() const;
    static DateTime SpecifyKind(DateTime value, DateTimeKind kind) { return DateTime(value.ticks_, kind); }

    DateTime Add(TimeSpan span) const { return DateTime(ticks_ + span.ticks, kind_); }
    DateTime AddMilliseconds(double ms) const;
    DateTime AddSeconds(double s) const { return AddMilliseconds(s * 1000.0); }

    friend DateTime operator+(DateTime a, TimeSpan b) { return a.Add(b); }
    friend DateTime operator-(DateTime a, TimeSpan b) { return a.Add(-b); }
    // Difference of the tick counts; the kinds are not looked at.
    friend TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.ticks_ - b.ticks_); }
    // Compares the tick counts only.
    friend bool operator==(DateTime a, DateTime b) { return a.ticks_ == b.ticks_; }
    friend auto operator<=>(DateTime a, DateTime b) { return a.ticks_ <=> b.ticks_; }

private:
    std::int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

// The server's clock as learnt from its responses, and conversions to the
// protocol's timestamps (signed milliseconds since the Unix epoch, UTC).
class TimeHelper
{
public:
    static const DateTime ReferenceDate;
    // Server clock minus device UTC clock; zero until the first server response.
    static TimeSpan serverDeltaTime;

    // Device UTC now plus the delta.
    static DateTime ServerTime();
    // Learns the delta from the server's clock (difference of the tick counts, whatever the kind).
    static void ServerTime(const DateTime& value);

    // Milliseconds since the epoch, truncated toward zero; Local and Unspecified values are local time.
    static std::int64_t GetTimestamp(const DateTime& dateTime);
    // A UTC date-time; throws std::out_of_range when the result leaves the date-time range.
    static DateTime GetDateTime(std::int64_t timestamp);
    // Offset of the device's time zone from UTC at the current local time.
    static TimeSpan GetZoneOffset();

    // "hh:mm:ss" with hours not wrapped at 24.
    static std::string ToString(const TimeSpan& timeSpan);
    // "yyyy/MM/dd".
    static std::string ToString(const DateTime& dateTime);

    // Replaces the device's UTC clock (for tests); an empty function restores the system clock.
    static void SetDeviceClock(std::function<DateTime()> utcNow);
    static DateTime DeviceUtcNow();
};

} // namespace Game::Utils
