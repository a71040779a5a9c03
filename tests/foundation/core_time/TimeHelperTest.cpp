/*
 * Checks the conversions between date values and millisecond timestamps, the server clock built on
 * them, and the text forms of dates and durations. Server time is the device time plus a static
 * delta: the one-argument ServerTime sets the delta and the one without arguments applies it. The
 * fixture puts a settable clock in place of the device's and zeroes the delta around each test, so
 * results do not hang on the real time or on test order. Tests of local time also fix the process
 * time zone.
 */
#include "foundation/core/TimeHelper.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

using Game::Utils::DateTime;
using Game::Utils::DateTimeKind;
using Game::Utils::TimeHelper;
using Game::Utils::TimeSpan;

namespace {

// Fixes the device clock and clears the learnt server delta around each test.
class TimeHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda reads deviceNow at each call, so a test moves the clock by assigning to the
        // field. It holds the fixture's this pointer, which is why TearDown has to remove it
        // before the fixture is destroyed.
        TimeHelper::SetDeviceClock([this] { return deviceNow; });
        TimeHelper::serverDeltaTime = TimeSpan();
    }
    void TearDown() override
    {
        TimeHelper::SetDeviceClock(nullptr);
        TimeHelper::serverDeltaTime = TimeSpan();
    }

    DateTime deviceNow{2017, 3, 9, 12, 30, 0, 0, DateTimeKind::Utc};
};

// Runs the body with the process time zone set to a fixed POSIX zone, then restores it.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* tz)
    {
        // Copied into a string because the pointer from getenv may no longer be valid after
        // setenv.
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", tz, 1);
        // setenv alone changes just the variable; tzset makes the C library read the zone again.
        tzset();
    }
    // Runs on any exit from the test body, a failed ASSERT included, so the zone does not leak
    // into later tests.
    ~ScopedTimeZone()
    {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // No value means TZ was not set before, in which case the destructor removes it instead of
    // writing one.
    std::optional<std::string> old_;
};

} // namespace

TEST_F(TimeHelperTest, ServerTimeIsDeviceTimeUntilTheServerSpeaks)
{
    EXPECT_EQ(TimeHelper::ServerTime(), deviceNow);
    EXPECT_EQ(TimeHelper::ServerTime().Kind(), DateTimeKind::Utc);
}

TEST_F(TimeHelperTest, ServerTimeFollowsTheLatestServerClock)
{
    // The server answers 90 s ahead of the device.
    TimeHelper::ServerTime(TimeHelper::GetDateTime(TimeHelper::GetTimestamp(deviceNow) + 90000));
    // Timestamps count milliseconds, so 90000 is 90 s: the device stands at 12:30:00 and the
    // server at 12:31:30.
    EXPECT_EQ(TimeHelper::serverDeltaTime, TimeSpan::FromSeconds(90));
    EXPECT_EQ(TimeHelper::ServerTime(), deviceNow + TimeSpan::FromSeconds(90));

    // The delta holds while the device clock moves on...
    deviceNow = deviceNow + TimeSpan::FromMinutes(10);
    // The device now reads 12:40:00, so the server time is 12:41:30.
    EXPECT_EQ(TimeHelper::ServerTime(), deviceNow + TimeSpan::FromSeconds(90));

    // ...until the next response replaces it, with no smoothing.
    TimeHelper::ServerTime(deviceNow - TimeSpan::FromSeconds(5));
    // The new delta is -5 s, not a blend of 90 and -5. Server time thus goes back from 12:41:30 to
    // 12:39:55, and callers cannot count on it to keep rising.
    EXPECT_EQ(TimeHelper::ServerTime(), deviceNow - TimeSpan::FromSeconds(5));
}

TEST_F(TimeHelperTest, ServerTimeWriteIgnoresTheValuesKind)
{
    // SpecifyKind changes the label and leaves the clock reading at 12:30:30. If the write
    // converted local time to UTC, the delta would be off by the machine's zone offset instead of
    // being 30 s.
    DateTime local = DateTime::SpecifyKind(deviceNow + TimeSpan::FromSeconds(30), DateTimeKind::Local);
    TimeHelper::ServerTime(local);
    EXPECT_EQ(TimeHelper::serverDeltaTime, TimeSpan::FromSeconds(30));
}

TEST_F(TimeHelperTest, TimestampsRoundTripAcrossTheRange)
{
    const std::int64_t minTs = TimeHelper::GetTimestamp(DateTime(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    const std::int64_t maxTs = TimeHelper::GetTimestamp(DateTime(9999, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc));
    // The values lie on both sides of zero, at the two ends of the range, and at 12:30:00.123 on
    // the fixture's day, where lost milliseconds would show.
    for (std::int64_t t : {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{1489062600123},
                           std::int64_t{-62135596800000}, minTs, maxTs}) {
        DateTime dt = TimeHelper::GetDateTime(t);
        EXPECT_EQ(dt.Kind(), DateTimeKind::Utc);
        EXPECT_EQ(TimeHelper::GetTimestamp(dt), t) << t;
    }
    EXPECT_EQ(minTs, -62135596800000);
    EXPECT_EQ(TimeHelper::GetDateTime(0), TimeHelper::ReferenceDate);
}

TEST_F(TimeHelperTest, TimestampsRoundTripNearTheEndsOfTheRange)
{
    // Far from the epoch a tick count no longer fits a double exactly.
    const std::int64_t minTs = TimeHelper::GetTimestamp(DateTime(1, 1, 1, 0, 0, 0, 0, DateTimeKind::Utc));
    const std::int64_t maxTs = TimeHelper::GetTimestamp(DateTime(9999, 12, 31, 23, 59, 59, 999, DateTimeKind::Utc));
    // Mismatches are counted and checked once after the loop, so a fault gives one failure and not
    // up to 20000.
    int wrong = 0;
    // From each end this tests 5000 neighbouring milliseconds, and 5000 more spaced 7919 ms apart,
    // which reach about 11 hours into the range.
    for (std::int64_t i = 0; i < 5000; ++i) {
        for (std::int64_t t : {minTs + i, maxTs - i, minTs + i * 7919, maxTs - i * 7919})
            wrong += TimeHelper::GetTimestamp(TimeHelper::GetDateTime(t)) != t;
    }
    EXPECT_EQ(wrong, 0);
    // maxTs names the first tick of the last millisecond. With 10000 ticks to a millisecond that
    // lies 9999 before MaxTicks.
    EXPECT_EQ(TimeHelper::GetDateTime(maxTs).Ticks(), DateTime::MaxTicks - (TimeSpan::TicksPerMillisecond - 1));
    // One millisecond past either end throws; the value is neither clamped nor wrapped.
    EXPECT_THROW(TimeHelper::GetDateTime(maxTs + 1), std::out_of_range);
    EXPECT_THROW(TimeHelper::GetDateTime(minTs - 1), std::out_of_range);
}

TEST_F(TimeHelperTest, TimestampTruncatesTowardZero)
{
    const DateTime epoch = TimeHelper::ReferenceDate;
    // One millisecond is 10000 ticks, and the remainder is cut off: -15000 gives -1, where
    // rounding down would give -2. Times less than 1 ms before or after the epoch therefore share
    // the timestamp 0.
    struct Row
    {
        std::int64_t offsetTicks;
        std::int64_t expected;
    } rows[] = {
        {5000, 0},    // +0.5 ms
        {-5000, 0},   // -0.5 ms
        {15000, 1},   // +1.5 ms
        {-15000, -1}, // -1.5 ms
    };
    for (const Row& r : rows)
        EXPECT_EQ(TimeHelper::GetTimestamp(epoch + TimeSpan(r.offsetTicks)), r.expected) << r.offsetTicks;
}

TEST_F(TimeHelperTest, TimestampOutsideTheDateRangeIsAnError)
{
    // At these extremes the product of milliseconds and ticks per millisecond does not fit 64
    // bits, so the range has to be checked without relying on that product.
    EXPECT_THROW(TimeHelper::GetDateTime(std::numeric_limits<std::int64_t>::max()), std::out_of_range);
    EXPECT_THROW(TimeHelper::GetDateTime(std::numeric_limits<std::int64_t>::min()), std::out_of_range);
    EXPECT_THROW(TimeHelper::GetDateTime(-62135596800001), std::out_of_range);
}

TEST_F(TimeHelperTest, LocalAndUnspecifiedTimesAreTakenAsLocal)
{
    // POSIX zones state what is added to local time to get UTC, so "-3" lies east. The object
    // needs a name: a temporary would restore the old zone at the end of this line.
    ScopedTimeZone zone("XYZ-3"); // three hours east of UTC, no daylight saving
    DateTime wall(2017, 3, 9, 15, 0, 0, 0, DateTimeKind::Unspecified);
    DateTime utc(2017, 3, 9, 12, 0, 0, 0, DateTimeKind::Utc);
    // 15:00 on the wall less three hours is 12:00 UTC, whether the value is marked Local or
    // Unspecified.
    EXPECT_EQ(TimeHelper::GetTimestamp(wall), TimeHelper::GetTimestamp(utc));
    EXPECT_EQ(TimeHelper::GetTimestamp(DateTime::SpecifyKind(wall, DateTimeKind::Local)),
              TimeHelper::GetTimestamp(utc));
    EXPECT_EQ(TimeHelper::GetZoneOffset(), TimeSpan::FromHours(3));
    EXPECT_EQ(utc.ToLocalTime(), wall);
}

TEST(TimeHelperFormat, Durations)
{
    // Hours are not split into days, so 26 hours stay "26" and 100 take three digits. Each part
    // carries its own sign: -90 s is -1 min and -30 s with zero hours, hence "00:-01:-30".
    // Milliseconds are cut, so 59999 ms shows 59 s.
    struct Row
    {
        TimeSpan span;
        const char* text;
    } rows[] = {
        {TimeSpan(), "00:00:00"},
        {TimeSpan(0, 5, 3), "00:05:03"},
        {TimeSpan(26, 5, 3), "26:05:03"},
        {TimeSpan(100, 0, 0), "100:00:00"},
        {TimeSpan::FromSeconds(-90), "00:-01:-30"},
        {-TimeSpan(26, 5, 3), "-26:-05:-03"},
        {TimeSpan::FromMilliseconds(59999), "00:00:59"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(TimeHelper::ToString(r.span), r.text);
}

TEST(TimeHelperFormat, Dates)
{
    EXPECT_EQ(TimeHelper::ToString(DateTime(2017, 3, 9)), "2017/03/09");
    EXPECT_EQ(TimeHelper::ToString(DateTime(1, 1, 1)), "0001/01/01");
    EXPECT_EQ(TimeHelper::ToString(DateTime(9999, 12, 31, 23, 59, 59)), "9999/12/31");
    // This is the last millisecond before midnight UTC, so the text stays on the 7th. Neither
    // rounding up nor a shift to a zone east of UTC may move it to the 8th.
    EXPECT_EQ(TimeHelper::ToString(TimeHelper::GetDateTime(1488931199999)), "2017/03/07");
}

TEST(DateTimeValue, RejectsImpossibleDates)
{
    // 2017 is no leap year, so 29 February is refused rather than carried over to 1 March. The
    // same day in 2016 is accepted.
    EXPECT_THROW(DateTime(2017, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2017, 13, 1), std::out_of_range);
    EXPECT_NO_THROW(DateTime(2016, 2, 29));
    DateTime d(2016, 2, 29, 23, 59, 58, 7);
    EXPECT_EQ(d.Year(), 2016);
    EXPECT_EQ(d.Month(), 2);
    EXPECT_EQ(d.Day(), 29);
    EXPECT_EQ(d.Hour(), 23);
    EXPECT_EQ(d.Minute(), 59);
    EXPECT_EQ(d.Second(), 58);
    EXPECT_EQ(d.Millisecond(), 7);
}
