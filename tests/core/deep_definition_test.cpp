// The definition of the deep filter on exact integers against the 8-bit
// filter: its roundings equal the 8-bit lane formulas over the whole range
// 8-bit luma reaches (every value), at 8 bits it is the 8-bit filter for
// strengths 0..32 (above, the 8-bit lanes wrap), and the quotients of every
// path are exact over the whole range 16-bit luma reaches.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "deep_plane.h"
#include "filter_harness.h"

namespace quillane {
namespace {

namespace dr = deep_reference;

TEST(DeepDefinition, RoundingsEqualTheEightBitLaneFormulasOnEveryEightBitValue) {
    // Binomial sums 0..16*255, box sums 0..9*255, trimmed sums of luma 0..3*255.
    for (int sum = 0; sum <= 4080; ++sum) ASSERT_EQ(dr::binomialOfSum(sum), reference::binomialNormalised(sum)) << sum;
    for (int sum = 0; sum <= 2295; ++sum) ASSERT_EQ(dr::boxOfSum(sum), reference::ninthsScale(sum)) << sum;
    for (int t = 0; t <= 765; ++t) ASSERT_EQ(dr::crossOfSum(t), reference::thirdsScale(t, 7)) << t;
    // Trimmed sums of the detail, -765..765.
    for (int t = -765; t <= 765; ++t) ASSERT_EQ(dr::refinedOfSum(t), reference::thirdsScale(t, 5)) << t;
}

TEST(DeepDefinition, RefinementIsExactWhereTheEightBitLanesWouldWrap) {
    // 16-bit detail: |t| up to 3 * 65535; 42.625 t / 32 grows past 2^15.
    EXPECT_EQ(dr::refinedOfSum(196605), (42 * 196607 + 98302 + 24575) / 32);
    EXPECT_EQ(dr::refinedOfSum(-196605), dr::floorDiv(42 * -196607 - 98303 - 24576, 32));
    EXPECT_EQ(dr::refinedOfSum(1), 3);
    EXPECT_EQ(dr::refinedOfSum(-1), -4);
}

// At 8 bits, 1,080 random frames: the deep reference, the deep rows of every
// path (16-bit samples of 8 significant bits) and the 8-bit planar path
// give the same luma. Widths 1..79, every type and view, thresholds 0..512,
// strengths 0..32.
class EightBitProperty : public test::PathTest {};

TEST_P(EightBitProperty, DeepAtEightBitsIsTheEightBitFilterUpToStrength32) {
    const RowFunctions& rowFunctions = rowFunctionsFor(GetParam());
    std::mt19937 rng(808);
    int cases = 0, differing = 0;
    for (int round = 0; round < 1080; ++round) {
        const std::uint32_t width = 1 + round % 79, height = 1 + rng() % 6;
        const auto threshold4 = static_cast<std::int32_t>(rng() % 4 ? rng() % 40 : rng() % 513);
        const FilterSettings s{static_cast<std::int32_t>(rng() % 33), threshold4, round % 3,
                               static_cast<std::int32_t>(round / 3 % 8) - 1};
        std::vector<std::uint8_t> eightBit(std::size_t{width} * height);
        // Half the frames from the ends of the range only.
        for (auto& b : eightBit) b = static_cast<std::uint8_t>(round % 2 ? rng() : (rng() % 2) * 255);
        test::DeepPlane deep(width, height, 8);
        deep.fill([&](std::uint32_t x, std::uint32_t y) { return eightBit[y * width + x]; });
        test::DeepPlane modelled = deep;
        modelled.cleanByReference(s);
        ASSERT_TRUE(deep.clean(s, rowFunctions));

        RowScratch scratch;
        ASSERT_TRUE(scratch.create(width));
        processFrame(FrameView{eightBit.data(), static_cast<std::int32_t>(width), width, height, FrameLayout::Planar}, s,
                     rowFunctions, scratch);
        bool same = true;
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) {
                const int want = eightBit[y * width + x];
                same = same && deep.sample(x, y) == want && modelled.sample(x, y) == want;
            }
        ++cases;
        differing += same ? 0 : 1;
        EXPECT_TRUE(same) << width << "x" << height << " strength " << s.strength << " threshold4 " << s.threshold4
                          << " type " << s.type << " debug " << s.debug;
    }
    EXPECT_EQ(cases, 1080);
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Paths, EightBitProperty, test::kEveryPath, test::isaParamName);

// Rows g with g[j] = floor(j / 3) + base give sums g[i-1] + g[i] + g[i+1]
// that run through consecutive integers; the paths divide such sums in
// single precision, so each quotient is checked on every sum 16-bit luma
// can reach, through the smoothed view of a three-row frame at 16 bits.
class DeepQuotients : public test::PathTest {
protected:
    // Row 1 of a three-row frame whose vertical sums are `column`; its
    // smoothed view, with the sum of each sample's three columns.
    void expectSmoothed(int type, const std::vector<int>& column, std::vector<bool>& covered,
                        std::int64_t (*rounding)(std::int64_t)) {
        const auto width = static_cast<std::uint32_t>(column.size());
        test::DeepPlane plane(width, 3, 16);
        for (std::uint32_t x = 0; x < width; ++x) {
            const int v = column[x];
            if (type == 2) {  // up 0 and down 65535 leave the three centre samples as the middle three
                plane.setSample(x, 0, 0), plane.setSample(x, 1, v), plane.setSample(x, 2, 65535);
            } else {
                const int up = std::min(v, 65535), centre = std::min(v - up, 65535);
                plane.setSample(x, 0, up), plane.setSample(x, 1, centre), plane.setSample(x, 2, v - up - centre);
            }
        }
        ASSERT_TRUE(plane.clean(FilterSettings{0, 0, type, 1}, rowFunctionsFor(GetParam())));
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::int64_t sum = column[x == 0 ? 0 : x - 1] + column[x] + column[x + 1 == width ? x : x + 1];
            covered[static_cast<std::size_t>(sum)] = true;
            ASSERT_EQ(plane.sample(x, 1), rounding(sum)) << "type " << type << ", sum " << sum;
        }
    }

    void expectEverySum(int type, int largestColumn, std::int64_t (*rounding)(std::int64_t)) {
        const int largestSum = 3 * largestColumn;
        std::vector<bool> covered(static_cast<std::size_t>(largestSum) + 1);
        std::vector<int> column;
        for (int j = 0; 3 * (j / 3) <= largestSum + 3; ++j) column.push_back(std::min(j / 3, largestColumn));
        column.resize((column.size() + 7) / 8 * 8, largestColumn);
        expectSmoothed(type, column, covered, rounding);
        for (std::size_t sum = 0; sum < covered.size(); ++sum) ASSERT_TRUE(covered[sum]) << "sum " << sum << " not reached";
    }
};

TEST_P(DeepQuotients, BoxSmoothingOnEveryNineSampleSum) {
    // Box: floor((f + 4) / 9), f = 0..9 * 65535.
    expectEverySum(1, 3 * 65535, dr::boxOfSum);
}

TEST_P(DeepQuotients, CrossSmoothingOnEveryTrimmedSum) {
    // Cross: floor((t + 1) / 3), t = 0..3 * 65535.
    expectEverySum(2, 65535, dr::crossOfSum);
}

INSTANTIATE_TEST_SUITE_P(Paths, DeepQuotients, test::kEveryPath, test::isaParamName);

}  // namespace
}  // namespace quillane
