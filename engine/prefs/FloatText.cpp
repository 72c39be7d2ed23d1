#include "engine/prefs/FloatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace Kestrune::Engine {

double FloatText::Shortest(float value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec == std::errc()) {
        double shortest = 0;
        auto parsed = std::from_chars(buffer, end, shortest);
        if (parsed.ec == std::errc() && static_cast<float>(shortest) == value) return shortest;
    }
    return static_cast<double>(value);
#else
    return ShortestPortable(value);
#endif
}

double FloatText::ShortestPortable(float value) {
    // The fewest significant digits with a text that reads back exactly; nine always do. At a power
    // of two the gap below is half the gap above, so the nearest text of that length may miss while
    // its upper neighbour reads back: both neighbours are tried, the nearest that works wins.
    const double exact = static_cast<double>(value);
    for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, exact);
        char* exponentAt = std::strchr(buffer, 'e');
        const int exponent = std::atoi(exponentAt + 1) - (digits - 1);
        std::string mantissa(buffer, exponentAt);
        mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
        const long long nearest = std::stoll(mantissa);
        double best = 0;
        bool found = false;
        for (long long m : {nearest, nearest - 1, nearest + 1}) {
            const double parsed = std::strtod((std::to_string(m) + "e" + std::to_string(exponent)).c_str(), nullptr);
            if (static_cast<float>(parsed) != value) continue;
            if (!found || std::fabs(parsed - exact) < std::fabs(best - exact)) best = parsed;
            found = true;
        }
        if (!found) continue;
        // to_chars writes a whole number in plain digits, exactly, whenever that is no longer than
        // its shortest d.ddde+XX text.
        if (std::fabs(exact) >= 1 && std::floor(exact) == exact) {
            std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(exact));
            const size_t scientific = static_cast<size_t>(digits) + (digits > 1 ? 1 : 0) + 4;
            if (std::strlen(buffer) <= scientific) return exact;
        }
        return best;
    }
    return exact;
}

}  // namespace Kestrune::Engine
