#include "game/match/DiceFairness.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace Kestrune {

double DiceFairness::PValue(double x) {
    if (!(x > 0)) return 1.0;
    // The upper tail for an odd number of degrees of freedom has a closed form; for five:
    // erfc(sqrt(x/2)) + sqrt(2x/pi) e^(-x/2) (1 + x/3).
    const double p =
        std::erfc(std::sqrt(x / 2)) + std::sqrt(2 * x / std::numbers::pi) * std::exp(-x / 2) * (1 + x / 3);
    return p < 0 ? 0 : p > 1 ? 1 : p;
}

DiceFairness::Judgement DiceFairness::Judge(const std::array<int, 6>& faces) {
    Judgement j;
    long long total = 0;
    for (int f : faces) total += f < 0 ? 0 : f;
    j.Rolls = total > 0x7fffffff ? 0x7fffffff : static_cast<int>(total);
    if (total < MinRolls) return j;
    const double expected = static_cast<double>(total) / 6;
    for (int f : faces) {
        const double d = (f < 0 ? 0 : f) - expected;
        j.ChiSquare += d * d / expected;
    }
    j.PValue = PValue(j.ChiSquare);
    j.Result = j.PValue < UnusualBelow ? Verdict::Unusual : Verdict::Fair;
    return j;
}

std::string DiceFairness::Line(const Judgement& j) {
    if (j.Result == Verdict::TooFewRolls) return "too few rolls to judge";
    char p[32];
    // Two significant digits: 0.42, 0.053, 0.00031; the smallest shown as a bound.
    if (j.PValue < 0.0001)
        std::snprintf(p, sizeof p, "p < 0.0001");
    else
        std::snprintf(p, sizeof p, "p = %.2g", j.PValue);
    const char* words = j.Result == Verdict::Unusual ? "unusual so far" : "in line with a fair die";
    return std::string(words) + " (" + p + ")";
}

}  // namespace Kestrune
