// The three smoothing kernels, seen through the smoothed-luma view on every
// available path: centre values, borders, narrow and short frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>

#include "filter_harness.h"
#include "isa_choice.h"
#include "scratch_row.h"

namespace quillane {
namespace {

using Rows = std::vector<std::vector<int>>;
using test::frameFromRows;
using test::lumaRows;

// The smoothed luma of every available path; fails the test if the paths disagree.
Rows smoothed(const Rows& input, int type) {
    // Each path gets a fresh frame and must produce exactly the luma of the first path that ran.
    // Debug 1 is the view these tests read back.
    Rows first;
    for (Isa isa : availableIsas()) {
        auto frame = frameFromRows(input);
        test::runFilter(frame, FilterSettings{11, 4, type, 1}, rowFunctionsFor(isa));
        Rows out = lumaRows(frame);
        if (first.empty()) first = out;
        EXPECT_EQ(out, first) << "path " << isaName(isa) << " differs from scalar, type " << type;
    }
    return first;
}

// Worked for type 0: a lone 255 has weight 4 of 16, giving 63.75, which becomes 63. Type 1 scales
// the 3x3 sum by a ninth to the nearest value: 255/9 is 28.3, giving 28, and 2040/9 is 226.7,
// giving 227. The cross keeps the middle three of its five samples, so a lone value vanishes.
struct CentreCase {
    const char* name;
    std::function<int(int, int)> lumaOf;  // on a 16x7 frame, centre at (5, 3)
    int expected[3];                       // types 0, 1, 2
};

TEST(Smoothing, CentreValuesInsideTheFrame) {
    const CentreCase cases[] = {
        {"lone 255 on 0", [](int x, int y) { return x == 5 && y == 3 ? 255 : 0; }, {63, 28, 0}},
        {"lone 0 on 255", [](int x, int y) { return x == 5 && y == 3 ? 0 : 255; }, {191, 227, 255}},
        {"lone 16 on 0", [](int x, int y) { return x == 5 && y == 3 ? 16 : 0; }, {4, 2, 0}},
        {"bright side of a step", [](int x, int) { return x >= 5 ? 255 : 0; }, {191, 170, 255}},
        {"dark side of a step", [](int x, int) { return x >= 6 ? 255 : 0; }, {63, 85, 0}},
        {"on a one-sample line", [](int x, int) { return x == 5 ? 255 : 0; }, {127, 85, 170}},
    };
    for (const auto& c : cases)
        for (int type = 0; type < 3; ++type)
            EXPECT_EQ(smoothed(test::lumaGrid(16, 7, c.lumaOf), type)[3][5], c.expected[type]) << c.name << ", type " << type;
}

// Each kernel's weights add up to its divisor, and edges repeat their samples, so a constant frame
// is reproduced everywhere, borders included.
TEST(Smoothing, FlatFramesComeOutUnchanged) {
    for (int v : {0, 1, 37, 128, 254, 255})
        for (int type = 0; type < 3; ++type) {
            const Rows flat = test::lumaGrid(24, 5, [&](int, int) { return v; });
            EXPECT_EQ(smoothed(flat, type), flat) << v << ", type " << type;
        }
}

// One odd sample among four equal cross neighbours is always trimmed, whether it is the highest or
// the lowest. This holds at the speck itself and at each pixel that has the speck as a neighbour.
TEST(Smoothing, CrossRemovesAnInteriorSpeckEntirely) {
    struct Speck { int speck, background; };
    for (Speck s : {Speck{38, 37}, Speck{0, 100}, Speck{200, 40}}) {
        const Rows in = test::lumaGrid(16, 7, [&](int x, int y) { return x == 6 && y == 2 ? s.speck : s.background; });
        EXPECT_EQ(smoothed(in, 2), test::lumaGrid(16, 7, [&](int, int) { return s.background; })) << s.speck;
    }
}

// Inside the square, each cross sees 255 three times and 0 twice, so the trimmed sum is 510 and a
// third of it is 170. Pixels outside the square see at most one 255, so they stay at 0.
TEST(Smoothing, CrossKeepsATwoByTwoSquareAtTwoThirds) {
    auto inSquare = [](int x, int y) { return (x == 5 || x == 6) && (y == 2 || y == 3); };
    const Rows out = smoothed(test::lumaGrid(16, 7, [&](int x, int y) { return inSquare(x, y) ? 255 : 0; }), 2);
    EXPECT_EQ(out, test::lumaGrid(16, 7, [&](int x, int y) { return inSquare(x, y) ? 170 : 0; }));
}

// On the checkerboard, binomial weights split 8/8 whatever the centre, giving 127.5, which becomes
// 127. The box sees 5 or 4 of 9 samples at 255, giving 142 or 113. The cross sees four opposite
// neighbours, which inverts the pattern.
TEST(Smoothing, CheckerboardAwayFromTheEdges) {
    const Rows out[3] = {smoothed(test::lumaGrid(24, 8, [](int x, int y) { return (x + y) % 2 ? 255 : 0; }), 0),
                         smoothed(test::lumaGrid(24, 8, [](int x, int y) { return (x + y) % 2 ? 255 : 0; }), 1),
                         smoothed(test::lumaGrid(24, 8, [](int x, int y) { return (x + y) % 2 ? 255 : 0; }), 2)};
    for (int y = 1; y < 7; ++y)
        for (int x = 1; x < 23; ++x) {
            const bool bright = (x + y) % 2;
            EXPECT_EQ(out[0][y][x], 127);
            EXPECT_EQ(out[1][y][x], bright ? 142 : 113);
            EXPECT_EQ(out[2][y][x], bright ? 0 : 255);
        }
}

// Out-of-frame neighbours repeat the edge samples. At a corner, the binomial weight on the speck
// is 4+2+2+1 = 9 of 16, giving 143. At the side it is 4+2 = 6 of 16, giving 95. With 200 on 40,
// the cross keeps 200, 40, 40 at a side (93) and 200, 200, 40 at a corner (147).
TEST(Smoothing, SpecksOnTheBorderAreOnlyWeakened) {
    const Rows corner = test::lumaGrid(16, 7, [](int x, int y) { return x == 0 && y == 0 ? 255 : 0; });
    const Rows edge = test::lumaGrid(16, 7, [](int x, int y) { return x == 0 && y == 3 ? 255 : 0; });
    const int atCorner[] = {143, 113, 170}, atEdge[] = {95, 57, 85};
    for (int type = 0; type < 3; ++type) {
        EXPECT_EQ(smoothed(corner, type)[0][0], atCorner[type]) << type;
        EXPECT_EQ(smoothed(edge, type)[3][0], atEdge[type]) << type;
    }
    struct Place { int x, y, expected; };
    for (Place p : {Place{0, 3, 93}, Place{15, 3, 93}, Place{6, 0, 93}, Place{6, 6, 93}, Place{0, 0, 147},
                    Place{15, 6, 147}}) {
        const Rows in = test::lumaGrid(16, 7, [&](int x, int y) { return x == p.x && y == p.y ? 200 : 40; });
        EXPECT_EQ(smoothed(in, 2)[p.y][p.x], p.expected) << p.x << "," << p.y;
    }
}

// The row serves as both its up and down rows. At x=0 the binomial sum is (10+20+20)*4 = 200 over
// 16, which is 12. The box sum is (10+10+20)*3 = 120 over 9, which is 13. The cross always keeps
// the centre value.
TEST(Smoothing, OneRowFrameIsItsOwnVerticalNeighbour) {
    const Rows row = {{10, 20, 30, 40, 50, 60, 70, 80}};
    EXPECT_EQ(smoothed(row, 0), (Rows{{12, 20, 30, 40, 50, 60, 70, 77}}));
    EXPECT_EQ(smoothed(row, 1), (Rows{{13, 20, 30, 40, 50, 60, 70, 77}}));
    EXPECT_EQ(smoothed(row, 2), row);
}

// Only the first block of 8 is filtered. At x=7 the right neighbour is the repeated 100, not 255:
// binomial (0+200+100)*4/16 = 75, box 600/9, which gives 67. Pixels 8 to 11 stay at 255.
TEST(Smoothing, PixelsBeyondTheLastBlockNeitherReadNorWritten) {
    const Rows in = test::lumaGrid(12, 3, [](int x, int) { return x < 7 ? 0 : (x == 7 ? 100 : 255); });
    const int expected[] = {75, 67, 100};
    for (int type = 0; type < 3; ++type) {
        const Rows out = smoothed(in, type);
        EXPECT_EQ(out[1][7], expected[type]) << type;
        for (int x = 8; x < 12; ++x) EXPECT_EQ(out[1][x], 255);
    }
}

// A sample at `at` in the row above reaches its diagonal neighbours with weight 1, so they smooth
// to sum/16, truncated: 200 becomes 12 and 4079 becomes 254. The sum -16 is 0xFFF0 as 16 bits; the
// expected 4095 (0x0FFF) is that value shifted right by four without sign. The positions place the
// neighbours on both sides of 8-, 16- and 32-sample boundaries. The Output stage writes no frame
// bytes, hence the null frame.
TEST(Smoothing, BinomialNormalisationTruncates) {
    // A single sample s in the row above weighs 1 in the sums of the samples
    // beside it: inside a vector and across the vectors of every path.
    struct Sum { std::int16_t sum, expected; };
    constexpr std::size_t kSamples = 64;
    test::ScratchRow up(kSamples), zero(kSamples), smoothed(kSamples), detail(kSamples);
    for (Isa isa : availableIsas())
        for (int at : {8, 15, 16, 31, 32, 47})
            for (Sum s : {Sum{15, 0}, Sum{16, 1}, Sum{200, 12}, Sum{4079, 254}, Sum{4080, 255}, Sum{-16, 4095}}) {
                std::fill(up.begin(), up.end(), std::int16_t{0});
                up[at] = s.sum;
                rowFunctionsFor(isa).packed.smoothToDetail[0][static_cast<int>(ShownStage::Output)](
                    up.data(), zero.data(), zero.data(), smoothed.data(), detail.data(), nullptr, kSamples);
                EXPECT_EQ(smoothed[at - 1], s.expected) << isaName(isa) << " sum " << s.sum << " left of " << at;
                EXPECT_EQ(smoothed[at + 1], s.expected) << isaName(isa) << " sum " << s.sum << " right of " << at;
            }
}

// Types 3, -1 and 1000 all give exactly the output of type 2.
TEST(Smoothing, EveryTypeBeyondOneSelectsTheCross) {
    const Rows in = test::lumaGrid(16, 4, [](int x, int y) { return (x * 37 + y * 91) % 256; });
    const Rows cross = smoothed(in, 2);
    for (int type : {3, -1, 1000}) EXPECT_EQ(smoothed(in, type), cross) << type;
}

}  // namespace
}  // namespace quillane
