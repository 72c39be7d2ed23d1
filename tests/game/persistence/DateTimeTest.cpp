/*
 * Checks the date type's ISO 8601 text in both directions, including the kind (UTC, local or
 * neither), which the text carries as "Z", an offset or no suffix. At builds the UTC instants that
 * the tables start from. Further tests compare the two kinds for one instant, read the device
 * clock and list the texts the parser must refuse.
 */
#include "game/persistence/DateTime.h"

#include <gtest/gtest.h>

namespace Kestrune::DataPersistence {
namespace {

using namespace std::chrono;

// Ticks are tenths of a microsecond, so 1234567 of them print as ".1234567".
DateTime::UtcTime At(sys_days day, hours h, minutes m, seconds s, int64_t ticks = 0) {
    return DateTime::UtcTime(duration_cast<DateTime::Ticks>(day.time_since_epoch() + h + m + s) +
                             DateTime::Ticks(ticks));
}

TEST(DateTimeTest, WritesIso8601KeepingKindAndUpToSevenFractionDigits) {
    const auto day = sys_days{2024y / May / 1};
    struct Case {
        DateTime value;
        const char* text;
    };
    // Trailing zeros of the fraction are dropped: 1000000 ticks print as ".1". Offsets are in
    // minutes and change the text, not the instant: 02:00 UTC at -330 is 20:30 on the day before.
    // Local time at offset 0 prints "+00:00" rather than "Z", so its kind survives parsing.
    const Case cases[] = {
        {DateTime::FromUtc(At(day, 10h, 20min, 30s, 1234567)), "2024-05-01T10:20:30.1234567Z"},
        {DateTime::FromUtc(At(day, 10h, 20min, 30s, 1000000)), "2024-05-01T10:20:30.1Z"},
        {DateTime::FromUtc(At(day, 10h, 20min, 30s, 1)), "2024-05-01T10:20:30.0000001Z"},
        {DateTime::FromUtc(At(day, 10h, 20min, 30s)), "2024-05-01T10:20:30Z"},
        {DateTime::FromLocal(At(day, 10h, 20min, 30s, 5000000), 120), "2024-05-01T12:20:30.5+02:00"},
        {DateTime::FromLocal(At(day, 2h, 0min, 0s), -330), "2024-04-30T20:30:00-05:30"},
        {DateTime::FromLocal(At(day, 0h, 0min, 0s), 0), "2024-05-01T00:00:00+00:00"},
        {DateTime(), "0001-01-01T00:00:00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.ToIso8601(), c.text);
        const auto back = DateTime::ParseIso8601(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(*back, c.value) << c.text;
        EXPECT_EQ(back->Kind(), c.value.Kind()) << c.text;
    }
}

TEST(DateTimeTest, LocalAndUtcOfTheSameInstantDifferInTextOnly) {
    const auto instant = At(sys_days{2023y / December / 31}, 23h, 30min, 0s);
    const DateTime local = DateTime::FromLocal(instant, 60);
    EXPECT_EQ(local.ToIso8601(), "2024-01-01T00:30:00+01:00");
    EXPECT_EQ(local.Utc(), DateTime::FromUtc(instant).Utc());
    // Equality takes in more than the instant, so compare Utc() to ask whether two values mean the
    // same moment.
    EXPECT_NE(local, DateTime::FromUtc(instant));
}

TEST(DateTimeTest, NowCarriesTheDeviceOffsetAndUtcNowEndsInZ) {
    EXPECT_EQ(DateTime::Now().Kind(), DateTimeKind::Local);
    const std::string utc = DateTime::UtcNow().ToIso8601();
    EXPECT_EQ(utc.back(), 'Z');
    const auto gap = DateTime::Now().Utc() - DateTime::UtcNow().Utc();
    // The clock is read twice, so some gap is allowed; a wrong offset would be off by far more.
    EXPECT_LT(std::chrono::abs(gap), std::chrono::seconds(5));
}

TEST(DateTimeTest, LongerFractionsAreCutAndBadTextIsRefused) {
    // Cut, not rounded: rounding the digits 123456789 to seven would end in 8.
    EXPECT_EQ(DateTime::ParseIso8601("2024-05-01T10:20:30.123456789Z")->ToIso8601(), "2024-05-01T10:20:30.1234567Z");
    // Among the less obvious rows, 2023 is no leap year, +15:00 is too large an offset, and the
    // last year has a letter O for its zero.
    const char* bad[] = {
        "",
        "2024-05-01",
        "2024-05-01 10:20:30Z",
        "2024-13-01T10:20:30Z",
        "2023-02-29T10:20:30Z",
        "2024-05-01T24:00:00Z",
        "2024-05-01T10:60:00Z",
        "2024-05-01T10:20:30.Z",
        "2024-05-01T10:20:30+2",
        "2024-05-01T10:20:30+02:00x",
        "2024-05-01T10:20:30Zjunk",
        "2024-05-01T10:20:30+15:00",
        "0000-01-01T00:00:00Z",
        "2O24-05-01T10:20:30Z",
    };
    for (const char* text : bad) EXPECT_FALSE(DateTime::ParseIso8601(text)) << text;
}

}  // namespace
}  // namespace Kestrune::DataPersistence
