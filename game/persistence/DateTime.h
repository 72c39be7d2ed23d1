#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Kestrune::DataPersistence {

enum class DateTimeKind { Unspecified, Utc, Local };

// A point in time that remembers how it was taken: UTC, local with the device's UTC offset,
// or unspecified. Resolution is 100 ns, so seven fractional digits survive a round trip.
class DateTime {
public:
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    using UtcTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

    DateTime() = default;  // 0001-01-01T00:00:00, unspecified

    static DateTime UtcNow();
    // Local wall-clock time, carrying the device's current UTC offset.
    static DateTime Now();
    static DateTime FromUtc(UtcTime utc);
    static DateTime FromLocal(UtcTime utc, int offsetMinutes);

    // The same instant on the device's clock, with the UTC offset the device had then (an
    // unspecified time counts as UTC).
    DateTime ToLocalTime() const;
    // The wall-clock reading (local time for a local value).
    Ticks WallClock() const { return m_Wall; }
    bool IsMinValue() const { return m_Wall == DateTime().m_Wall; }

    DateTimeKind Kind() const { return m_Kind; }
    int OffsetMinutes() const { return m_OffsetMinutes; }
    // The instant itself; for an unspecified time the wall clock read as UTC.
    UtcTime Utc() const { return UtcTime(m_Wall - std::chrono::minutes(m_OffsetMinutes)); }

    // ISO 8601: "2024-05-01T10:20:30.1234567Z", "...+02:00" for local times, no suffix when
    // unspecified; trailing zeros of the fraction are dropped, and the fraction when zero.
    std::string ToIso8601() const;
    // Reads what ToIso8601 writes (fraction of any length, cut to seven digits); none otherwise.
    static std::optional<DateTime> ParseIso8601(std::string_view text);

    bool operator==(const DateTime&) const = default;

private:
    DateTime(Ticks wall, DateTimeKind kind, int offsetMinutes)
        : m_Wall(wall), m_Kind(kind), m_OffsetMinutes(offsetMinutes) {}

    // The wall-clock reading (local time for a local value) as ticks since 1970-01-01T00:00.
    Ticks m_Wall = std::chrono::duration_cast<Ticks>(
        std::chrono::sys_days{std::chrono::year{1} / 1 / 1}.time_since_epoch());
    DateTimeKind m_Kind = DateTimeKind::Unspecified;
    int m_OffsetMinutes = 0;
};

}  // namespace Kestrune::DataPersistence
