// The detail path on a single sample and its cross, stage by stage:
// refinement, coring at and around the threshold, scaling with and without
// the 16-bit wrap, and the final clamp. The exact values hold for the
// reference's stages; every path's detail row shows them in each view.

#include <gtest/gtest.h>

#include <vector>

#include "filter_harness.h"
#include "instruction_sets.h"

namespace quillane {
namespace {

namespace ref = reference;

struct DetailCase {
    int centre, left, right, up, down;
    int smooth, threshold4, strength;
    int refined, cored, scaled, output;
};

const DetailCase kCases[] = {
    {40, -3, 2, 35, 38, 100, 4, 11, 102, 102, 35, 135},
    {-40, 3, -2, -35, -38, 100, 4, 11, -103, -103, -36, 64},
    {200, 0, 0, 0, 0, 55, 4, 11, 0, 0, 0, 55},
    {1, 0, 1, 0, 0, 80, 4, 11, 3, 0, 0, 80},
    {-1, 0, -1, 0, 0, 80, 4, 11, -4, 0, 0, 80},
    {2, 0, 2, 0, 2, 80, 4, 11, 7, 7, 2, 82},
    {10, 10, 10, 10, 10, 50, 4, 8, 42, 42, 10, 60},
    {10, 10, 10, 10, 10, 50, 4, 11, 42, 42, 14, 64},
    {40, -3, 2, 35, 38, 100, 101, 11, 102, 102, 35, 135},
    {40, -3, 2, 35, 38, 100, 102, 11, 102, 0, 0, 100},
    {40, -3, 2, 35, 38, 100, 4, 0, 102, 102, 0, 100},
    {0, 5, -5, 9, -9, 3, 0, 128, 0, 0, 0, 3},
    {30, 30, 30, -30, -30, 250, 4, 11, 42, 42, 14, 255},
    {-30, -30, -30, 30, 30, 3, 4, 11, -43, -43, -15, 0},
    {75, 75, 75, 75, 75, 180, 4, 32, 302, 302, 302, 255},
    {75, 75, 75, 75, 75, 180, 4, 128, 302, 302, -840, 0},
    {-255, 255, 255, 255, 255, 255, 4, 32, 1021, 1021, 1021, 255},
    {-255, 255, 255, 255, 255, 255, 4, 33, 1021, 1021, -996, 0},
    {255, -255, -255, -255, -255, 0, 4, 128, -1022, -1022, 8, 8},
    // t = -1 survives a threshold that clears t = 1.
    {-1, 0, -1, 0, 0, 80, 3, 8, -4, -4, -1, 79},
    {1, 0, 1, 0, 0, 80, 3, 8, 3, 0, 0, 80},
    // A zero threshold clears nothing.
    {1, 0, 1, 0, 0, 80, 0, 32, 3, 3, 3, 83},
};

// The case's detail cross at sample (3, 1) of an 8x3 plane of zeros.
constexpr int kX = 3, kY = 1;
ref::Plane detailPlane(const DetailCase& c) {
    ref::Plane d(8, 3);
    d.at(kX, kY) = c.centre;
    d.at(kX - 1, kY) = c.left;
    d.at(kX + 1, kY) = c.right;
    d.at(kX, kY - 1) = c.up;
    d.at(kX, kY + 1) = c.down;
    return d;
}

TEST(DetailPath, EachStageOnOneSampleInTheReference) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "centre " << c.centre << " left " << c.left << " strength " << c.strength
                                        << " threshold4 " << c.threshold4);
        const ref::Plane refined = ref::refineDetail(detailPlane(c));
        EXPECT_EQ(refined.at(kX, kY), c.refined);
        const ref::Plane cored = ref::coreDetail(refined, c.threshold4);
        EXPECT_EQ(cored.at(kX, kY), c.cored);
        const ref::Plane scaled = ref::scaleDetail(cored, c.strength);
        EXPECT_EQ(scaled.at(kX, kY), c.scaled);
        EXPECT_EQ(ref::recombineLuma(ref::Plane(8, 3, c.smooth), scaled).at(kX, kY), c.output);
    }
}

using DetailRow = test::PathTest;

// The detail row of every path writes each stage's value as its view encodes it.
TEST_P(DetailRow, EachViewOfOneSample) {
    const RowFunctions& k = rowFunctionsFor(GetParam());
    alignas(64) std::int16_t detail[3][24] = {};
    alignas(64) std::int16_t smooth[8];
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "centre " << c.centre << " left " << c.left << " strength " << c.strength
                                        << " threshold4 " << c.threshold4);
        const ref::Plane d = detailPlane(c);
        // Data at offset 8 of each row, guard blocks replicating its ends.
        for (int y = 0; y < 3; ++y)
            for (int x = -8; x < 16; ++x) detail[y][8 + x] = static_cast<std::int16_t>(d.nearest(x, y));
        for (auto& s : smooth) s = static_cast<std::int16_t>(c.smooth);
        struct View { ShownStage shown; int expected; };
        for (const View v : {View{ShownStage::Refined, ref::quarterPlus128(c.refined)},
                             View{ShownStage::Cored, ref::quarterPlus128(c.cored)},
                             View{ShownStage::Scaled, ref::plus128(c.scaled)}, View{ShownStage::Output, c.output}}) {
            std::uint8_t frame[16] = {};
            k.packed.detailToFrame[static_cast<int>(v.shown)](detail[0] + 8, detail[1] + 8, detail[2] + 8, smooth,
                                                               frame, LumaAhead{}, frame, 8, static_cast<std::int16_t>(c.threshold4),
                                                               static_cast<std::int16_t>(c.strength));
            EXPECT_EQ(frame[2 * kX], v.expected) << "view " << static_cast<int>(v.shown) + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, DetailRow, test::kEveryPath, test::isaParamName);

}  // namespace
}  // namespace quillane
