// processFrame on every path, packed and planar, against the reference filter
// of tests/support: random frames and geometries, pitches, misalignments,
// settings and every debug value, patterns that drive the detail into
// saturation and wrap-around, and scratch reused from case to case.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "filter_harness.h"
#include "isa_choice.h"
#include "random_settings.h"

namespace quillane {
namespace {

using test::Yuy2Frame;

// Where two images first differ, as row and column of the byte.
std::string firstDifference(const std::vector<std::uint8_t>& got, const std::vector<std::uint8_t>& want,
                            std::size_t pitch, std::size_t offset = 0) {
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i]) {
            if (i < offset) return "a byte before the image changed";
            const std::size_t at = i - offset;
            return "byte " + std::to_string(at % pitch) + " of row " + std::to_string(at / pitch) + ": got " +
                   std::to_string(got[i]) + ", reference " + std::to_string(want[i]);
        }
    return "no difference";
}

class MatchesReference : public test::PathTest {
protected:
    // Cleans the frame and the same luma as a planar plane (at its own pitch,
    // one byte off alignment) with `scratch`, and expects the reference's bytes.
    void expectReference(const Yuy2Frame& input, const FilterSettings& s, RowScratch& scratch) {
        const std::string what = std::to_string(input.width()) + "x" + std::to_string(input.height()) + " pitch " +
                                 std::to_string(input.pitch()) + " misaligned by " +
                                 std::to_string(input.misalignment()) + " strength " + std::to_string(s.strength) +
                                 " threshold4 " + std::to_string(s.threshold4) + " type " + std::to_string(s.type) +
                                 " debug " + std::to_string(s.debug);
        const Yuy2Frame expected = test::referenceFrame(input, s);
        const RowFunctions& rowFunctions = rowFunctionsFor(GetParam());

        Yuy2Frame packed(input);
        processFrame(packed.view(), s, rowFunctions, scratch);
        ASSERT_TRUE(packed.bytes() == expected.bytes())
            << "packed " << what << ": " << firstDifference(packed.bytes(), expected.bytes(), input.pitch());

        const std::uint32_t width = input.width(), height = input.height();
        const std::size_t pitch = width + rng() % 9;
        std::vector<std::uint8_t> planar(pitch * height + 1);
        for (auto& b : planar) b = static_cast<std::uint8_t>(rng());
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) planar[1 + y * pitch + x] = input.luma(x, y);
        std::vector<std::uint8_t> want = planar;
        for (std::uint32_t y = 0; y < height; ++y)
            for (std::uint32_t x = 0; x < width; ++x) want[1 + y * pitch + x] = expected.luma(x, y);
        processFrame(FrameView{planar.data() + 1, static_cast<std::int32_t>(pitch), width, height, FrameLayout::Planar},
                     s, rowFunctions, scratch);
        ASSERT_TRUE(planar == want) << "planar at pitch " << pitch << ", " << what << ": "
                                    << firstDifference(planar, want, pitch, 1);
    }

    void expectReference(const Yuy2Frame& input, const FilterSettings& s) {
        RowScratch scratch;
        ASSERT_TRUE(scratch.create(input.width()));
        expectReference(input, s, scratch);
    }

    std::mt19937 rng{99};
};

TEST_P(MatchesReference, RandomFramesGeometriesAndSettings) {
    std::vector<std::uint32_t> widths;
    for (std::uint32_t w = 2; w <= 64; ++w) widths.push_back(w);
    widths.push_back(720);
    for (std::uint32_t width : widths)
        for (std::uint32_t height : {1u, 2u, 3u, 4u, 5u, 9u}) {
            if (width == 720 && height > 3) continue;
            const std::size_t pitch = width * 2 + (rng() % 3 == 0 ? 0 : 2 * (rng() % 20) + rng() % 2);
            Yuy2Frame input(width, height, pitch, rng() % 16);
            input.fillRandom(rng);
            expectReference(input, test::randomSettings(rng));
        }
}

TEST_P(MatchesReference, MaxedPatternsPushEveryStageToItsLimits) {
    using Pattern = int (*)(std::uint32_t x, std::uint32_t y, std::uint32_t seed);
    const Pattern patterns[] = {
        [](std::uint32_t x, std::uint32_t y, std::uint32_t) { return (x + y) % 2 ? 255 : 0; },
        [](std::uint32_t x, std::uint32_t, std::uint32_t) { return x % 2 ? 255 : 0; },
        [](std::uint32_t, std::uint32_t y, std::uint32_t) { return y % 2 ? 255 : 0; },
        [](std::uint32_t x, std::uint32_t y, std::uint32_t s) { return ((x * 7 + y * 13 + s) % 5 == 0) ? 255 : 0; },
        [](std::uint32_t x, std::uint32_t y, std::uint32_t s) { return ((x * 31 + y * 17) ^ s) % 3 ? 255 : 0; },
        [](std::uint32_t x, std::uint32_t y, std::uint32_t) { return (x / 2 + y / 2) % 2 ? 255 : 0; },
    };
    for (const Pattern pattern : patterns)
        for (int type = 0; type < 3; ++type)
            for (int debug = 0; debug <= 5; ++debug)
                for (std::int32_t strength : {32, 33, 127, 128}) {
                    const std::uint32_t seed = rng();
                    Yuy2Frame input(40, 6, 0, rng() % 16);
                    input.fillLuma([&](std::uint32_t x, std::uint32_t y) { return pattern(x, y, seed); });
                    expectReference(input, FilterSettings{strength, 0, type, debug});
                }
}

struct Geometry {
    std::uint32_t width, height;
    std::size_t pitch, offset;
};

// Heights 1 to 3 make the edge rows each other's neighbours; widths give no
// block, odd block counts (the narrower tail of the 16- and 32-lane paths)
// and pixels past the last block.
const Geometry kGeometries[] = {
    {6, 4, 0, 0},   {8, 1, 0, 0},   {16, 1, 0, 3},  {16, 2, 0, 0},   {20, 3, 48, 5}, {24, 4, 0, 0},
    {40, 5, 0, 8},  {56, 7, 0, 0},  {72, 2, 160, 1}, {136, 9, 0, 0}, {264, 6, 0, 2}, {330, 11, 672, 0},
};

struct StrengthAndThreshold {
    std::int32_t strength, threshold4;
};
const StrengthAndThreshold kStrengthsAndThresholds[] = {{11, 4}, {0, 0}, {33, 512}, {128, 1}};
const std::int32_t kDebugValues[] = {0, 1, 2, 3, 4, 5, -1, 6};

TEST_P(MatchesReference, EveryViewWithScratchReusedFromCaseToCase) {
    for (const Geometry& g : kGeometries) {
        // Whatever one case leaves in the scratch must not reach the next.
        RowScratch reused;
        ASSERT_TRUE(reused.create(g.width));
        for (std::int32_t type = 0; type <= 2; ++type)
            for (const StrengthAndThreshold& st : kStrengthsAndThresholds)
                for (std::int32_t debug : kDebugValues)
                    for (bool extremes : {false, true}) {
                        Yuy2Frame input(g.width, g.height, g.pitch, g.offset);
                        input.fillRandom(rng);
                        // Only 0 and 255 drive the detail into saturation and wrap-around.
                        if (extremes) input.fillLuma([&](std::uint32_t, std::uint32_t) { return (rng() & 1) * 255; });
                        expectReference(input, FilterSettings{st.strength, st.threshold4, type, debug}, reused);
                    }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, MatchesReference, test::kEveryPath, test::isaParamName);

}  // namespace
}  // namespace quillane
