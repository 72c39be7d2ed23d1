/*
 * Converts between instants, wall-clock readings and ISO 8601 text. A value holds its wall clock
 * in 100 ns ticks together with its UTC offset: FromLocal adds the offset and Utc() takes it off
 * again. UtcNow, Now and ToLocalTime go through the two From factories, while ParseIso8601 builds
 * a value straight from the fields of the text. The kind travels in the text's suffix alone.
 */
#include "game/persistence/DateTime.h"

#include <cstdio>
#include <ctime>

namespace Kestrune::DataPersistence {
namespace {

using namespace std::chrono;

// The device's offset from UTC at the given instant, in minutes.
int LocalOffsetMinutes(system_clock::time_point at) {
    const std::time_t t = system_clock::to_time_t(at);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &t);
    std::tm utc{};
    gmtime_s(&utc, &t);
    return static_cast<int>(std::difftime(std::mktime(&local), std::mktime(&utc)) / 60);
#else
    localtime_r(&t, &local);
    // tm_gmtoff counts seconds east of UTC, so 7200 becomes 120.
    return static_cast<int>(local.tm_gmtoff / 60);
#endif
}

// Reads exactly count decimal digits, accepting no sign or space. On failure value may be unset or
// half built, so it is to be used only after a true result.
bool Digits(std::string_view text, size_t pos, size_t count, int& value) {
    if (pos + count > text.size()) return false;
    value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

DateTime DateTime::UtcNow() { return FromUtc(time_point_cast<Ticks>(system_clock::now())); }

DateTime DateTime::Now() {
    // One clock reading serves both the instant and the offset lookup, so the two cannot fall on
    // different sides of an offset change.
    const auto now = system_clock::now();
    return FromLocal(time_point_cast<Ticks>(now), LocalOffsetMinutes(now));
}

DateTime DateTime::ToLocalTime() const {
    const UtcTime utc = Utc();
    return FromLocal(utc, LocalOffsetMinutes(time_point_cast<system_clock::duration>(utc)));
}

DateTime DateTime::FromUtc(UtcTime utc) { return DateTime(utc.time_since_epoch(), DateTimeKind::Utc, 0); }

DateTime DateTime::FromLocal(UtcTime utc, int offsetMinutes) {
    // With an offset of 120, 10:20 UTC is stored as the wall clock 12:20.
    return DateTime(utc.time_since_epoch() + minutes(offsetMinutes), DateTimeKind::Local, offsetMinutes);
}

std::string DateTime::ToIso8601() const {
    const sys_time<Ticks> wall(m_Wall);
    // Rounds down rather than toward zero: one tick before 1970 falls on 1969-12-31 at
    // 23:59:59.9999999 instead of giving a negative time of day.
    const auto day = floor<days>(wall);
    const year_month_day ymd(day);
    const hh_mm_ss<Ticks> time(wall - day);
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(ymd.year()),
                          static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                          static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                          static_cast<int>(time.seconds().count()));
    std::string out(buf, static_cast<size_t>(n));
    if (const auto fraction = time.subseconds().count(); fraction != 0) {
        char digits[8];
        // Padding keeps the leading zeros: 1234 ticks print as "0001234". Trailing zeros go next,
        // so 5000000 ticks end as ".5"; the fraction is not zero here, so a digit always remains.
        std::snprintf(digits, sizeof digits, "%07lld", static_cast<long long>(fraction));
        std::string f(digits);
        f.erase(f.find_last_not_of('0') + 1);
        out += "." + f;
    }
    if (m_Kind == DateTimeKind::Utc) {
        out += "Z";
    } else if (m_Kind == DateTimeKind::Local) {
        // The sign is printed apart from the magnitude, so -90 gives "-01:30" and the minus does
        // not show up in the minutes too.
        const int abs = m_OffsetMinutes < 0 ? -m_OffsetMinutes : m_OffsetMinutes;
        std::snprintf(buf, sizeof buf, "%c%02d:%02d", m_OffsetMinutes < 0 ? '-' : '+', abs / 60, abs % 60);
        out += buf;
    }
    return out;
}

std::optional<DateTime> DateTime::ParseIso8601(std::string_view text) {
    int y, mo, d, h, mi, s;
    // The length test stands before the first text[...] access, and || stops at the first failure,
    // so no fixed position is read past the end.
    if (!Digits(text, 0, 4, y) || text.size() < 19 || text[4] != '-' || !Digits(text, 5, 2, mo) || text[7] != '-' ||
        !Digits(text, 8, 2, d) || text[10] != 'T' || !Digits(text, 11, 2, h) || text[13] != ':' ||
        !Digits(text, 14, 2, mi) || text[16] != ':' || !Digits(text, 17, 2, s))
        return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // ok() refuses days the month does not have, such as 2023-02-29. Hour 24 and second 60 are
    // refused as well.
    if (y < 1 || !ymd.ok() || h > 23 || mi > 59 || s > 59) return std::nullopt;

    size_t pos = 19;
    int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits after the seventh are consumed but not added: ".12345678" gives 1234567
            // ticks.
            if (digits < 7) fraction = fraction * 10 + (text[pos] - '0');
            ++digits;
            ++pos;
        }
        if (digits == 0) return std::nullopt;
        // Scales short fractions up to ticks: ".5" is multiplied by ten six times and becomes
        // 5000000.
        for (int i = digits; i < 7; ++i) fraction *= 10;
    }

    // Without a suffix the kind stays unspecified. Otherwise the suffix must reach exactly to the
    // end of the text, so trailing characters make the parse fail.
    DateTimeKind kind = DateTimeKind::Unspecified;
    int offset = 0;
    if (pos < text.size()) {
        if (text[pos] == 'Z' && pos + 1 == text.size()) {
            kind = DateTimeKind::Utc;
        } else if ((text[pos] == '+' || text[pos] == '-') && pos + 6 == text.size() && text[pos + 3] == ':') {
            int oh, om;
            if (!Digits(text, pos + 1, 2, oh) || !Digits(text, pos + 4, 2, om) || oh > 14 || om > 59)
                return std::nullopt;
            kind = DateTimeKind::Local;
            // The sign covers hours and minutes together: "-01:30" gives (60 + 30) * -1 = -90.
            offset = (oh * 60 + om) * (text[pos] == '-' ? -1 : 1);
        } else {
            return std::nullopt;
        }
    }
    // The fields are already the wall clock, so the offset is stored beside them and not applied
    // here.
    const Ticks wall = duration_cast<Ticks>(sys_days(ymd).time_since_epoch() + hours(h) + minutes(mi) + seconds(s)) +
                       Ticks(fraction);
    return DateTime(wall, kind, offset);
}

}  // namespace Kestrune::DataPersistence
