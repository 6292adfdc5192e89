// The forms the row functions evaluate against the full 16-bit definitions,
// each over every input the row pass can give it, and the ranges those
// inputs come from: luma 0..255 makes box sums 0..2295, trimmed sums of luma
// 0..765, detail -255..255, trimmed sums of detail -765..765, refined detail
// -1022..1021 and scaled detail -1024..1023.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>

#include "formulas.h"
#include "lanes_portable.h"
#include "reachable_forms.h"
#include "reference_filter.h"

namespace quillane {
namespace {

namespace ref = reference;
using One = SingleLane;

One::Vec oneLane(int v) { return One::set1(static_cast<std::int16_t>(v)); }

TEST(ReachableForms, ThirdOfLumaSumOverEveryTrimmedSumOfLuma) {
    for (int t = 0; t <= 765; ++t)
        ASSERT_EQ(thirdOfLumaSum<One>(oneLane(t)).s[0], thirdsScale<One>(oneLane(t), 7).s[0]) << t;
}

TEST(ReachableForms, NinthOfLumaSumOverEveryBoxSumOfLuma) {
    for (int f = 0; f <= 9 * 255; ++f) ASSERT_EQ(ninthOfLumaSum<One>(oneLane(f)).s[0], ninthsScale<One>(oneLane(f)).s[0]) << f;
}

TEST(ReachableForms, FourThirdsOfDetailSumOverEveryTrimmedSumOfDetail) {
    int lowest = 0, highest = 0;
    for (int t = -765; t <= 765; ++t) {
        const int r = fourThirdsOfDetailSum<One>(oneLane(t)).s[0];
        ASSERT_EQ(r, thirdsScale<One>(oneLane(t), 5).s[0]) << t;
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_EQ(lowest, -1022);
    EXPECT_EQ(highest, 1021);
}

// Both forms add three of the five inputs, picked by comparisons alone, and
// neither saturates within -255..255 (no partial sum passes 5 * 255). Every
// ordering of five values, ties included, occurs among the tuples of 0, 1, 4,
// 16, 64, where no two different picks of three add up alike (base-4 digits):
// so forms that agree on those tuples agree on every tuple. The range ends and
// negative values are in the set too.
TEST(ReachableForms, MiddleThreeSumOnEveryOrderingOfFive) {
    const int values[] = {-255, -64, -16, -4, -1, 0, 1, 4, 16, 64, 255};
    int s[5];
    int tuples = 0;
    for (s[0] = 0; s[0] < 11; ++s[0])
        for (s[1] = 0; s[1] < 11; ++s[1])
            for (s[2] = 0; s[2] < 11; ++s[2])
                for (s[3] = 0; s[3] < 11; ++s[3])
                    for (s[4] = 0; s[4] < 11; ++s[4]) {
                        const int c = values[s[0]], l = values[s[1]], r = values[s[2]], u = values[s[3]],
                                  d = values[s[4]];
                        const int fast = middleThreeSum<One>(oneLane(c), oneLane(l), oneLane(r), oneLane(u), oneLane(d)).s[0];
                        ASSERT_EQ(fast, crossTrimmedSum<One>(oneLane(c), oneLane(l), oneLane(r), oneLane(u), oneLane(d)).s[0])
                            << c << "," << l << "," << r << "," << u << "," << d;
                        ASSERT_EQ(fast, ref::crossTrimmedSum(c, l, r, u, d));
                        ++tuples;
                    }
    EXPECT_EQ(tuples, 161051);
}

TEST(ReachableForms, MiddleThreeSumOnRandomDetail) {
    std::mt19937 rng(12);
    for (int i = 0; i < 1000000; ++i) {
        int v[5];
        for (int& x : v) x = static_cast<int>(rng() % 511) - 255;
        ASSERT_EQ(middleThreeSum<One>(oneLane(v[0]), oneLane(v[1]), oneLane(v[2]), oneLane(v[3]), oneLane(v[4])).s[0],
                  ref::crossTrimmedSum(v[0], v[1], v[2], v[3], v[4]))
            << v[0] << "," << v[1] << "," << v[2] << "," << v[3] << "," << v[4];
    }
}

TEST(ReachableForms, CoringByMagnitudeOverEveryRefinedDetailAndThreshold) {
    for (int threshold = 0; threshold <= 512; ++threshold)
        for (int r = -1022; r <= 1021; ++r) {
            const int kept = (r < 0 ? -r : r) > threshold ? r : 0;
            ASSERT_EQ(keepBeyondThreshold<One>(oneLane(r), static_cast<std::int16_t>(threshold)).s[0], kept)
                << "r " << r << " threshold " << threshold;
            for (int strength : {0, 1, 11, 127, 128})
                ASSERT_EQ(productBeyondThreshold<One>(oneLane(r), static_cast<std::int16_t>(threshold),
                                                      static_cast<std::int16_t>(strength))
                              .s[0],
                          static_cast<std::int16_t>(static_cast<std::uint16_t>(kept * strength)))
                    << "r " << r << " threshold " << threshold << " strength " << strength;
        }
}

TEST(ReachableForms, ScaledDetailStaysWithinItsRange) {
    for (int strength = 0; strength <= 128; ++strength)
        for (int r = -1022; r <= 1021; ++r) {
            const int scaled = ref::scaled(r, strength);
            ASSERT_GE(scaled, -1024) << r << " " << strength;
            ASSERT_LE(scaled, 1023) << r << " " << strength;
        }
}

TEST(ReachableForms, RecombinationNeverSaturates) {
    for (int smoothed = 0; smoothed <= 255; ++smoothed)
        for (int scaled = -1024; scaled <= 1023; ++scaled)
            ASSERT_EQ(One::add(oneLane(smoothed), oneLane(scaled)).s[0], One::adds(oneLane(smoothed), oneLane(scaled)).s[0])
                << smoothed << " + " << scaled;
}

}  // namespace
}  // namespace quillane
