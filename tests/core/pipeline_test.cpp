// Whole frames through processFrame on every path: the worked examples in
// every debug view, the strength wrap, borders, narrow and short frames.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "filter_harness.h"
#include "isa_choice.h"

namespace quillane {
namespace {

using Rows = std::vector<std::vector<int>>;
using test::frameFromRows;
using test::lumaRows;

// Each path runs whole frames through test::runFilter; filtered also checks that every odd byte,
// chroma in YUY2, comes back unchanged, and it returns the luma rows.
class Pipeline : public ::testing::TestWithParam<Isa> {
protected:
    Rows filtered(const Rows& input, const FilterSettings& settings) {
        auto frame = frameFromRows(input);
        const auto chromaBefore = frame.bytes();
        test::runFilter(frame, settings, rowFunctionsFor(GetParam()));
        const auto after = frame.bytes();
        for (std::size_t i = 1; i < after.size(); i += 2) EXPECT_EQ(after[i], chromaBefore[i]) << "chroma byte " << i;
        return lumaRows(frame);
    }
};

// Expected output for one type and debug value: a 3 by 3 window around the speck and one value for
// every pixel outside it.
struct ViewCase {
    int type, debug;
    Rows window;  // rows 2..4, pixels 4..6
    int outside;  // every other pixel
};

TEST_P(Pipeline, SpeckExampleInEveryView) {
    // A single 200 at pixel 5 of row 3 on a field of 60, 16 by 7, so the window of rows 2 to 4 and
    // pixels 4 to 6 is the speck and its eight neighbours.
    const Rows input = test::lumaGrid(16, 7, [](int x, int y) { return x == 5 && y == 3 ? 200 : 60; });
    // Views 2 to 5 show 128 wherever the frame is flat; at debug 0, type 0 spreads the speck into
    // its neighbours, type 1 keeps them at 60 and lowers the centre to 52, and type 2 leaves the
    // whole frame at 60.
    const ViewCase cases[] = {
        {0, 0, {{55, 68, 55}, {68, 70, 68}, {55, 68, 55}}, 60},
        {0, 1, {{68, 77, 68}, {77, 95, 77}, {68, 77, 68}}, 60},
        {0, 2, {{120, 111, 120}, {111, 233, 111}, {120, 111, 120}}, 128},
        {0, 3, {{119, 122, 119}, {122, 110, 122}, {119, 122, 119}}, 128},
        {0, 4, {{119, 122, 119}, {122, 110, 122}, {119, 122, 119}}, 128},
        {0, 5, {{115, 119, 115}, {119, 103, 119}, {115, 119, 115}}, 128},
        {1, 0, {{60, 60, 60}, {60, 52, 60}, {60, 60, 60}}, 60},
        {1, 1, {{76, 76, 76}, {76, 76, 76}, {76, 76, 76}}, 60},
        {1, 2, {{112, 112, 112}, {112, 252, 112}, {112, 112, 112}}, 128},
        {1, 3, {{116, 116, 116}, {116, 111, 116}, {116, 116, 116}}, 128},
        {1, 4, {{116, 116, 116}, {116, 111, 116}, {116, 116, 116}}, 128},
        {1, 5, {{112, 112, 112}, {112, 104, 112}, {112, 112, 112}}, 128},
        {2, 0, {{60, 60, 60}, {60, 60, 60}, {60, 60, 60}}, 60},
        {2, 1, {{60, 60, 60}, {60, 60, 60}, {60, 60, 60}}, 60},
        {2, 2, {{128, 128, 128}, {128, 12, 128}, {128, 128, 128}}, 128},
        {2, 3, {{128, 128, 128}, {128, 128, 128}, {128, 128, 128}}, 128},
        {2, 4, {{128, 128, 128}, {128, 128, 128}, {128, 128, 128}}, 128},
        {2, 5, {{128, 128, 128}, {128, 128, 128}, {128, 128, 128}}, 128},
    };
    for (const auto& c : cases) {
        const Rows expected = test::lumaGrid(16, 7, [&](int x, int y) {
            return (y >= 2 && y <= 4 && x >= 4 && x <= 6) ? c.window[y - 2][x - 4] : c.outside;
        });
        // The settings are strength 11 and threshold4 4, followed by the type and debug value.
        EXPECT_EQ(filtered(input, FilterSettings{11, 4, c.type, c.debug}), expected)
            << "type " << c.type << " debug " << c.debug;
    }
}

TEST_P(Pipeline, OnlyDebugOneToFiveSelectAView) {
    // A varied pattern, so the normal output differs from the input and each view from 1 to 5
    // differs from the normal output.
    const Rows input = test::lumaGrid(24, 5, [](int x, int y) { return (x * 53 + y * 29 + x * y) % 256; });
    const Rows normal = filtered(input, FilterSettings{11, 4, 0, 0});
    EXPECT_NE(normal, input);
    // Debug values outside 1..5 fall back to the normal output; INT_MIN is written as -2147483647
    // - 1 because 2147483648 does not fit an int.
    for (int debug : {-1, 6, 256, -2147483647 - 1})
        EXPECT_EQ(filtered(input, FilterSettings{11, 4, 0, debug}), normal) << debug;
    for (int debug = 1; debug <= 5; ++debug)
        EXPECT_NE(filtered(input, FilterSettings{11, 4, 0, debug}), normal) << debug;
}

TEST_P(Pipeline, FlatFrameIsUnchangedAndItsViewsAreFlat) {
    // For flat frames of 0, 77 and 255, any type with strength 0, 11 or 128 leaves the luma as it
    // is, both at threshold 0 and in view 1 at threshold 512, and views 2 to 5 give a uniform 128.
    for (int v : {0, 77, 255})
        for (int type = 0; type < 3; ++type)
            for (int strength : {0, 11, 128}) {
                const Rows flat = test::lumaGrid(16, 4, [&](int, int) { return v; });
                const Rows grey = test::lumaGrid(16, 4, [](int, int) { return 128; });
                EXPECT_EQ(filtered(flat, FilterSettings{strength, 0, type, 0}), flat);
                EXPECT_EQ(filtered(flat, FilterSettings{strength, 512, type, 1}), flat);
                for (int debug = 2; debug <= 5; ++debug)
                    EXPECT_EQ(filtered(flat, FilterSettings{strength, 4, type, debug}), grey) << debug;
            }
}

TEST_P(Pipeline, StrongDetailWrapsAtHighStrength) {
    // A one-pixel vertical line: its refined detail (259) times 127 no longer fits in 16 bits.
    const Rows input = test::lumaGrid(16, 6, [](int x, int) { return x == 7 ? 255 : 0; });
    struct Case { int strength, beside, on; };
    // 259 * 126 = 32634 still fits, so strength 126 keeps the line at 255; 259 * 127 = 32893 does
    // not, and the line drops to 0 at strengths 127 and 128.
    for (Case c : {Case{11, 4, 216}, Case{126, 0, 255}, Case{127, 0, 0}, Case{128, 0, 0}}) {
        const Rows expected = test::lumaGrid(16, 6, [&](int x, int) { return x == 7 ? c.on : (x == 6 || x == 8 ? c.beside : 0); });
        EXPECT_EQ(filtered(input, FilterSettings{c.strength, 4, 0, 0}), expected) << c.strength;
    }
}

// A 0/255 checkerboard is inverted everywhere except the one-pixel border at strength 11, for
// every type.
TEST_P(Pipeline, CheckerboardInvertsAndWrapsFromStrength33) {
    const int w = 24, h = 10;
    const Rows input = test::lumaGrid(w, h, [](int x, int y) { return (x + y) % 2 ? 255 : 0; });
    auto interior = [&](int x, int y, int margin) { return x >= margin && y >= margin && x < w - margin && y < h - margin; };
    for (int type = 0; type < 3; ++type) {
        const Rows out = filtered(input, FilterSettings{11, 4, type, 0});
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) EXPECT_EQ(out[y][x], 255 - input[y][x]) << type << " at " << x << "," << y;
    }
    // With type 2, deep applies to pixels at least two from the edge and second to those exactly
    // one from it; at 33 the deep pixels wrap back to the input while the second ring stays
    // inverted, and at 128 deep pixels become 8 or 243.
    struct Case { int strength; std::function<int(int)> deep, second; };  // functions of the input value
    const Case cases[] = {
        {32, [](int v) { return 255 - v; }, [](int v) { return 255 - v; }},
        {33, [](int v) { return v; }, [](int v) { return 255 - v; }},
        {128, [](int v) { return v == 255 ? 8 : 243; }, [](int v) { return v; }},
    };
    for (const auto& c : cases) {
        const Rows out = filtered(input, FilterSettings{c.strength, 4, 2, 0});
        for (int y = 1; y < h - 1; ++y)
            for (int x = 1; x < w - 1; ++x) {
                const int v = input[y][x];
                EXPECT_EQ(out[y][x], interior(x, y, 2) ? c.deep(v) : c.second(v))
                    << "strength " << c.strength << " at " << x << "," << y;
            }
    }
}

TEST_P(Pipeline, PixelsBeyondTheLastBlockKeepTheirLumaAndInfluenceNothing) {
    // Width 20 leaves pixels 16 to 19 outside the last block; types 0 and 1 change pixel 15 from
    // 150 to 151, and type 2 leaves the ramp as it is.
    const Rows ramp = test::lumaGrid(20, 3, [](int x, int) { return 10 * x; });
    for (int type = 0; type < 3; ++type) {
        Rows expected = ramp;
        if (type != 2)
            for (auto& row : expected) row[15] = 151;
        EXPECT_EQ(filtered(ramp, FilterSettings{11, 4, type, 0}), expected) << type;
        // Whatever pixels 16..19 hold, pixels 0..15 do not change.
        Rows other = ramp;
        // Inverting pixels 16 to 19 must not change pixels 0 to 15, since the right guard
        // replicates pixel 15.
        for (auto& row : other)
            for (int x = 16; x < 20; ++x) row[x] = 255 - row[x];
        const Rows a = filtered(ramp, FilterSettings{11, 4, type, 0}), b = filtered(other, FilterSettings{11, 4, type, 0});
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 16; ++x) EXPECT_EQ(a[y][x], b[y][x]);
    }
}

TEST_P(Pipeline, OneRowFrame) {
    // One row: the speck's row acts as its own neighbour above and below; expected holds pixels 4
    // to 6 for each type, and everything else stays 60.
    const Rows input = test::lumaGrid(16, 1, [](int x, int) { return x == 5 ? 200 : 60; });
    const int expected[3][3] = {{62, 178, 62}, {63, 171, 63}, {60, 196, 60}};
    for (int type = 0; type < 3; ++type) {
        const Rows out = filtered(input, FilterSettings{11, 4, type, 0});
        const Rows want = test::lumaGrid(16, 1, [&](int x, int) { return x >= 4 && x <= 6 ? expected[type][x - 4] : 60; });
        EXPECT_EQ(out, want) << type;
    }
}

TEST_P(Pipeline, FramesNarrowerThanABlockAreLeftAlone) {
    std::mt19937 rng(3);
    // Widths 1 to 7 have no whole block; every byte, chroma and padding included, must be
    // unchanged in every view.
    for (std::uint32_t width : {1u, 2u, 6u, 7u})
        for (int debug = 0; debug <= 5; ++debug) {
            test::Yuy2Frame frame(width, 3, 40, 1);
            frame.fillRandom(rng);
            const auto before = frame.bytes();
            test::runFilter(frame, FilterSettings{11, 4, debug % 3, debug}, rowFunctionsFor(GetParam()));
            EXPECT_EQ(frame.bytes(), before) << width << " debug " << debug;
        }
}

TEST_P(Pipeline, ReusedScratchGivesWhatFreshScratchGives) {
    std::mt19937 rng(11);
    const RowFunctions& k = rowFunctionsFor(GetParam());
    for (int type = 0; type < 3; ++type) {
        // One scratch per type serves three rounds whose strength, threshold4 and debug grow, and
        // each result must match runFilter on an identical copy, so nothing a round leaves in the
        // scratch may reach the next.
        RowScratch shared;
        ASSERT_TRUE(shared.create(40));
        for (int round = 0; round < 3; ++round) {
            test::Yuy2Frame a(40, 6);
            a.fillRandom(rng);
            test::Yuy2Frame b(a);
            const FilterSettings settings{round * 40, round * 100, type, round};
            processFrame(a.view(), settings, k, shared);
            test::runFilter(b, settings, k);
            EXPECT_EQ(a.bytes(), b.bytes()) << "type " << type << " round " << round;
        }
    }
}

// A frame read from other rows gets the luma that cleaning those rows in
// place gives them, including the pixels past the last block; the bytes
// that are not luma (packed chroma, the rest of each pitch) and the rows
// read stay as they were.
TEST_P(Pipeline, ReadingFromOtherRowsGivesWhatCleaningInPlaceGives) {
    std::mt19937 rng(21);
    const RowFunctions& k = rowFunctionsFor(GetParam());
    for (FrameLayout layout : {FrameLayout::PackedYuy2, FrameLayout::Planar})
        for (std::uint32_t width : {3u, 8u, 13u, 37u})
            for (std::uint32_t height : {1u, 5u})
                for (int debug = 0; debug <= 5; ++debug)
                    for (int type = 0; type < 3; ++type) {
                        // Packed luma is every second byte and planar luma every byte; 5 padding
                        // bytes end each row, and both buffers start with random bytes.
                        const std::size_t step = layout == FrameLayout::Planar ? 1 : 2, pitch = width * step + 5;
                        std::vector<std::uint8_t> source(pitch * height), frame(pitch * height);
                        for (auto& b : source) b = static_cast<std::uint8_t>(rng());
                        for (auto& b : frame) b = static_cast<std::uint8_t>(rng());
                        const auto sourceBefore = source, frameBefore = frame;
                        std::vector<std::uint8_t> inPlace = source;
                        const FilterSettings settings{40, 20, type, debug};
                        RowScratch scratch;
                        ASSERT_TRUE(scratch.create(width));
                        const auto pitchValue = static_cast<std::int32_t>(pitch);
                        // inPlace is cleaned in place, then frame is written from source using the
                        // same scratch.
                        processFrame(FrameView{inPlace.data(), pitchValue, width, height, layout}, settings, k, scratch);
                        processFrame(FrameView{frame.data(), pitchValue, width, height, layout, source.data()}, settings,
                                     k, scratch);

                        // Only the luma positions of frame take the in-place result; its chroma
                        // and padding keep their own random bytes.
                        std::vector<std::uint8_t> expected = frameBefore;
                        for (std::size_t y = 0; y < height; ++y)
                            for (std::size_t x = 0; x < width; ++x)
                                expected[y * pitch + x * step] = inPlace[y * pitch + x * step];
                        ASSERT_EQ(frame, expected) << (step == 1 ? "planar " : "packed ") << width << "x" << height
                                                   << " type " << type << " debug " << debug;
                        ASSERT_EQ(source, sourceBefore);
                    }
}

// One instance per available ISA, named by isaParamName.
INSTANTIATE_TEST_SUITE_P(Paths, Pipeline, ::testing::ValuesIn(availableIsas()), test::isaParamName);

}  // namespace
}  // namespace quillane
