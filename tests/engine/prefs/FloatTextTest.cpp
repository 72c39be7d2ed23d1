/*
 * Compares the two float-to-double conversions with each other on chosen edge values and on random
 * bit patterns, then checks the portable one against known short decimals.
 */
#include "engine/prefs/FloatText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

namespace Kestrune::Engine {
namespace {

// The printf fallback stands in for to_chars where the C++ library has none: both must write the
// same file, and both must read back exactly.
TEST(FloatText, PortableFallbackMatchesToCharsAndReadsBack) {
    const float cases[] = {0.0f, -0.0f, 0.1f, 0.5f, 1.0f / 3.0f, 1.0f, 100.0f, 123456.789f, 1e-7f, 3.4028235e38f,
                           std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), -2.5f,
                           16777216.0f, 0.3f, 2.0f / 3.0f};
    for (float v : cases) {
        SCOPED_TRACE(v);
        EXPECT_EQ(FloatText::ShortestPortable(v), FloatText::Shortest(v));
        EXPECT_EQ(static_cast<float>(FloatText::ShortestPortable(v)), v);
    }
}

TEST(FloatText, PortableFallbackMatchesOnRandomBitPatterns) {
    // The fixed seed gives the same sequence on every run, so a failure repeats.
    std::mt19937 random(7);
    for (int i = 0; i < 200000; ++i) {
        const uint32_t bits = random();
        float v;
        std::memcpy(&v, &bits, sizeof v);
        // NaN never equals itself, so it would fail the comparison below; infinities are skipped
        // too.
        if (!std::isfinite(v)) continue;
        ASSERT_EQ(FloatText::ShortestPortable(v), FloatText::Shortest(v)) << "bits " << bits << std::hexfloat << " " << v << " " << FloatText::ShortestPortable(v) << " " << FloatText::Shortest(v);
    }
}

TEST(FloatText, ShortTextsStayShort) {
    struct Case {
        float value;
        double text;
    };
    // Plain widening of 0.1f gives about 0.10000000149, which differs from the double 0.1, so
    // returning the float unchanged would fail here; 0.25 and 1.5 are exact in both types.
    const Case cases[] = {{0.1f, 0.1}, {0.25f, 0.25}, {1.5f, 1.5}, {0.7f, 0.7}, {1e10f, 1e10}};
    for (const auto& c : cases) EXPECT_EQ(FloatText::ShortestPortable(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace Kestrune::Engine
