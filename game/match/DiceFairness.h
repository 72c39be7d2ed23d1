#pragma once
#include <array>
#include <string>

namespace Kestrune {

// Whether a die's own draws look fair: Pearson's chi-square test of the six face counts against
// equal odds (five degrees of freedom), told in plain words.
class DiceFairness {
public:
    // Fewer draws than this say too little to judge.
    static constexpr int MinRolls = 60;
    // Below this p-value the counts are called unusual.
    static constexpr double UnusualBelow = 0.001;

    enum class Verdict { TooFewRolls, Fair, Unusual };

    struct Judgement {
        Verdict Result = Verdict::TooFewRolls;
        int Rolls = 0;
        double ChiSquare = 0;
        double PValue = 1;  // 1 when too few rolls to judge
    };

    static Judgement Judge(const std::array<int, 6>& faces);
    // "in line with a fair die (p = 0.42)", "unusual so far (p = 0.0003)", "too few rolls to judge".
    static std::string Line(const Judgement& judgement);
    static std::string Line(const std::array<int, 6>& faces) { return Line(Judge(faces)); }

    // The chance of a chi-square of at least `x` with five degrees of freedom.
    static double PValue(double x);
};

}  // namespace Kestrune
