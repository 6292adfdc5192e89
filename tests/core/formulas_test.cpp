// The three formulas the smoothing and the detail path share, written over
// lanes (here one portable lane) and as the reference writes them: worked
// values on both, the rounding over the luma range, and agreement on every
// 16-bit input, saturation and wrap-around included.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "formulas.h"
#include "lanes_portable.h"
#include "reference_filter.h"

namespace quillane {
namespace {

namespace ref = reference;
using One = SingleLane;

int thirdsScale(std::int16_t t, int shift) { return quillane::thirdsScale<One>(One::set1(t), shift).s[0]; }
int ninthsScale(std::int16_t f) { return quillane::ninthsScale<One>(One::set1(f)).s[0]; }
int crossTrimmedSum(std::int16_t c, std::int16_t l, std::int16_t r, std::int16_t u, std::int16_t d) {
    return quillane::crossTrimmedSum<One>(One::set1(c), One::set1(l), One::set1(r), One::set1(u), One::set1(d)).s[0];
}

struct ThirdsCase {
    std::int16_t t, shift7, shift5;
};

TEST(ThirdsScale, WorkedValues) {
    const ThirdsCase cases[] = {
        {-765, -256, -1022}, {-3, -2, -7}, {-2, -2, -6}, {-1, -1, -4}, {0, 0, 0},
        {1, 0, 3},           {2, 1, 5},    {3, 1, 6},    {764, 255, 1020}, {765, 255, 1021},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(thirdsScale(c.t, 7), c.shift7) << "t=" << c.t;
        EXPECT_EQ(thirdsScale(c.t, 5), c.shift5) << "t=" << c.t;
        EXPECT_EQ(ref::thirdsScale(c.t, 7), c.shift7) << "reference, t=" << c.t;
        EXPECT_EQ(ref::thirdsScale(c.t, 5), c.shift5) << "reference, t=" << c.t;
    }
}

TEST(ThirdsScale, RoundsToNearestThirdOverTheLumaRange) {
    for (int t = 0; t <= 765; ++t) {
        EXPECT_EQ(thirdsScale(static_cast<std::int16_t>(t), 7), (t + 1) / 3) << t;
        // Negative sums come out one below the mirrored positive result.
        if (t > 0) {
            EXPECT_EQ(thirdsScale(static_cast<std::int16_t>(-t), 7), -(t + 1) / 3 - 1) << -t;
        }
    }
}

TEST(ThirdsScale, MatchesTheReferenceOnEveryInput) {
    // From 767 the additions saturate; from 779 the product wraps.
    for (int t = -32768; t <= 32767; ++t) {
        ASSERT_EQ(thirdsScale(static_cast<std::int16_t>(t), 7), ref::thirdsScale(t, 7)) << t;
        ASSERT_EQ(thirdsScale(static_cast<std::int16_t>(t), 5), ref::thirdsScale(t, 5)) << t;
    }
    // Saturated: 767 * 42 is 32214, plus 383 saturates at 32767.
    EXPECT_EQ(thirdsScale(767, 7), 32767 >> 7);
}

TEST(NinthsScale, WorkedValues) {
    const std::int16_t f[] = {-1, 0, 4, 5, 13, 14, 22, 23, 2290, 2295};
    const std::int16_t expected[] = {-1, 0, 0, 1, 1, 2, 2, 3, 254, 255};
    for (std::size_t i = 0; i < std::size(f); ++i) {
        EXPECT_EQ(ninthsScale(f[i]), expected[i]) << "f=" << f[i];
        EXPECT_EQ(ref::ninthsScale(f[i]), expected[i]) << "reference, f=" << f[i];
    }
}

TEST(NinthsScale, RoundsToNearestNinthOverTheLumaRange) {
    for (int f = 0; f <= 2295; ++f) EXPECT_EQ(ninthsScale(static_cast<std::int16_t>(f)), (2 * f + 9) / 18) << f;
}

TEST(NinthsScale, MatchesTheReferenceOnEveryInput) {
    // From 4605 the additions saturate; from 4677 the product wraps.
    for (int f = -32768; f <= 32767; ++f) ASSERT_EQ(ninthsScale(static_cast<std::int16_t>(f)), ref::ninthsScale(f)) << f;
    EXPECT_EQ(ninthsScale(4676), 32767 >> 6);  // 4681 * 7 = 32767: saturated, not yet wrapped
    EXPECT_LT(ninthsScale(4677), 0);           // 4682 * 7 wraps negative
}

struct CrossCase {
    std::int16_t c, l, r, u, d, expected;
};

TEST(CrossTrimmedSum, DropsTheLargestAndSmallest) {
    const CrossCase cases[] = {
        {10, 20, 30, 40, 50, 90},        // middle three
        {0, 0, 0, 0, 200, 0},            // a lone extreme vanishes
        {255, 255, 0, 0, 0, 255},        // two of a kind survive as one
        {7, 7, 7, 7, 7, 21},             // ties need no rule
        {-255, 255, 255, 255, 255, 765},
        {255, -255, -255, -255, -255, -765},
        {40, -3, 2, 35, 38, 75},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(crossTrimmedSum(c.c, c.l, c.r, c.u, c.d), c.expected) << c.c << "," << c.l << "," << c.r;
        EXPECT_EQ(ref::crossTrimmedSum(c.c, c.l, c.r, c.u, c.d), c.expected) << "reference " << c.c << "," << c.l;
    }
}

TEST(CrossTrimmedSum, SaturatesInItsFixedOrder) {
    // The running sum clamps at 32767 before the extremes are taken off.
    EXPECT_EQ(crossTrimmedSum(30000, 30000, 0, 0, 0), 32767 - 30000 - 0);
    EXPECT_EQ(crossTrimmedSum(-30000, -30000, 0, 0, 0), -32768 + 30000);
    // The sum clamps low on the way, so the true middle three (32766) are lost.
    EXPECT_EQ(crossTrimmedSum(32767, 32767, 32767, -32768, -32768), 0);
    EXPECT_EQ(ref::crossTrimmedSum(32767, 32767, 32767, -32768, -32768), 0);
}

TEST(CrossTrimmedSum, MatchesTheReferenceOnRandomCrosses) {
    std::mt19937 rng(8);
    for (int i = 0; i < 200000; ++i) {
        // Small magnitudes too, where ties are common.
        const int range = i % 2 ? 65536 : 9;
        std::int16_t s[5];
        for (auto& v : s) v = static_cast<std::int16_t>(static_cast<int>(rng() % range) - range / 2);
        ASSERT_EQ(crossTrimmedSum(s[0], s[1], s[2], s[3], s[4]), ref::crossTrimmedSum(s[0], s[1], s[2], s[3], s[4]))
            << s[0] << "," << s[1] << "," << s[2] << "," << s[3] << "," << s[4];
    }
}

}  // namespace
}  // namespace quillane
