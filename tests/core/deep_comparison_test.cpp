// processFrame on frames of 9- to 16-bit luma, on every path: against the
// deep reference (tests/support/deep_reference.h) on random frames,
// geometries, pitches, misalignments, settings and views; byte for byte
// against the portable path on wide frames; flat fields at several depths.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "deep_plane.h"
#include "filter_harness.h"
#include "random_settings.h"

namespace quillane {
namespace {

using test::DeepPlane;

// Where two planes' bytes first differ, as row and sample.
std::string firstDifference(const DeepPlane& got, const DeepPlane& want) {
    for (std::uint32_t y = 0; y < got.height(); ++y)
        for (std::uint32_t x = 0; x < got.width(); ++x)
            if (got.sample(x, y) != want.sample(x, y))
                return "sample " + std::to_string(x) + " of row " + std::to_string(y) + ": got " +
                       std::to_string(got.sample(x, y)) + ", want " + std::to_string(want.sample(x, y));
    return got.bytes() == want.bytes() ? "no difference" : "a byte outside the luma changed";
}

std::string describe(const DeepPlane& p, const FilterSettings& s) {
    return std::to_string(p.width()) + "x" + std::to_string(p.height()) + " depth " + std::to_string(p.depth()) +
           " pitch " + std::to_string(p.pitch()) + " strength " + std::to_string(s.strength) + " threshold4 " +
           std::to_string(s.threshold4) + " type " + std::to_string(s.type) + " debug " + std::to_string(s.debug);
}

class DeepMatchesReference : public test::PathTest {
protected:
    // In place, and from another picture (readPtr) into a frame holding noise.
    void expectReference(DeepPlane input, const FilterSettings& s) {
        const RowFunctions& rowFunctions = rowFunctionsFor(GetParam());
        DeepPlane want = input;
        want.cleanByReference(s);

        DeepPlane got = input;
        ASSERT_TRUE(got.clean(s, rowFunctions));
        ASSERT_TRUE(got.bytes() == want.bytes()) << describe(input, s) << ": " << firstDifference(got, want);

        DeepPlane into(input.width(), input.height(), input.depth(), input.pitch(), 3, rng());
        RowScratch scratch;
        ASSERT_TRUE(scratch.create(input.width(), RowScratch::kDeepSampleBytes));
        processFrame(into.view(input.data()), s, rowFunctions, scratch);
        for (std::uint32_t y = 0; y < input.height(); ++y)
            for (std::uint32_t x = 0; x < input.width(); ++x)
                ASSERT_EQ(into.sample(x, y), want.sample(x, y))
                    << "read from elsewhere, " << describe(input, s) << ", sample " << x << " of row " << y;
    }

    std::mt19937 rng{2121};
};

TEST_P(DeepMatchesReference, RandomFramesGeometriesDepthsAndSettings) {
    int cases = 0;
    for (std::uint32_t width = 1; width <= 79; ++width)
        for (std::uint32_t depth = 9; depth <= 16; ++depth) {
            const std::uint32_t height = 1 + rng() % 7;
            const std::size_t pitch = width * 2 + (rng() % 3 == 0 ? 0 : 2 * (rng() % 12));
            DeepPlane input(width, height, depth, pitch, rng() % 64, rng());
            input.fillRandom(rng);
            expectReference(input, test::randomSettings(rng));
            ++cases;
        }
    EXPECT_EQ(cases, 79 * 8);
}

// A stream may hold samples above its depth's top: they are taken as they
// are (the lanes have room for any 16-bit sample), and the output is still
// held to the depth's range.
TEST_P(DeepMatchesReference, SamplesAboveTheDepthAreTakenAsTheyAre) {
    for (std::uint32_t depth : {9u, 10u, 12u})
        for (int round = 0; round < 12; ++round) {
            DeepPlane input(8 + rng() % 64, 1 + rng() % 6, depth, 0, rng() % 64, rng());
            input.fill([&](std::uint32_t, std::uint32_t) { return static_cast<int>(rng() & 0xFFFF); });
            expectReference(input, test::randomSettings(rng));
        }
}

// Only the ends of the range drive the detail, the refinement and the
// scaled correction to their extremes.
TEST_P(DeepMatchesReference, ExtremesAtEveryDepthTypeViewAndStrength) {
    for (std::uint32_t depth : {9u, 10u, 12u, 16u})
        for (int type = 0; type < 3; ++type)
            for (int debug = 0; debug <= 5; ++debug)
                for (std::int32_t strength : {0, 32, 33, 128}) {
                    const int top = (1 << depth) - 1;
                    const std::uint32_t seed = rng();
                    DeepPlane input(40, 6, depth, 0, seed % 64, seed);
                    input.fill([&](std::uint32_t x, std::uint32_t y) {
                        return (seed % 2 ? (x + y) % 2 : rng() % 2) ? top : 0;
                    });
                    expectReference(input, FilterSettings{strength, static_cast<std::int32_t>(rng() % 2 ? 0 : 512),
                                                          type, debug});
                }
}

// Every path gives the portable path's bytes, on rows long enough for every
// vector width and its narrower tail.
TEST_P(DeepMatchesReference, SameBytesAsThePortablePathOnWideFrames) {
    for (std::uint32_t width : {1920u, 1000u, 328u, 8u})
        for (int round = 0; round < 6; ++round) {
            const FilterSettings s = test::randomSettings(rng);
            DeepPlane input(width, 5, 9 + rng() % 8, 0, rng() % 64, rng());
            input.fillRandom(rng);
            DeepPlane portable = input, got = input;
            ASSERT_TRUE(portable.clean(s, rowFunctionsFor(Isa::Scalar)));
            ASSERT_TRUE(got.clean(s, rowFunctionsFor(GetParam())));
            ASSERT_TRUE(got.bytes() == portable.bytes()) << describe(input, s) << ": " << firstDifference(got, portable);
        }
}

TEST_P(DeepMatchesReference, FlatFieldsStayFlat) {
    for (std::uint32_t depth : {10u, 12u, 16u})
        for (int level : {0, 1, 512, (1 << depth) - 1})
            for (int type = 0; type < 3; ++type)
                for (std::int32_t strength : {0, 11, 128}) {
                    DeepPlane plane(24, 4, depth);
                    plane.fill([&](std::uint32_t, std::uint32_t) { return level; });
                    const DeepPlane before = plane;
                    ASSERT_TRUE(plane.clean(FilterSettings{strength, 0, type, 0}, rowFunctionsFor(GetParam())));
                    EXPECT_TRUE(plane.bytes() == before.bytes()) << "level " << level << " depth " << depth;
                }
}

// Scratch made for 16-bit samples is too small for deep rows: the frame is left as it is.
TEST_P(DeepMatchesReference, ScratchForEightBitRowsLeavesTheFrameAlone) {
    DeepPlane plane(64, 4, 10);
    plane.fillRandom(rng);
    const DeepPlane before = plane;
    RowScratch scratch;
    ASSERT_TRUE(scratch.create(64));
    processFrame(plane.view(), FilterSettings{}, rowFunctionsFor(GetParam()), scratch);
    EXPECT_TRUE(plane.bytes() == before.bytes());
}

INSTANTIATE_TEST_SUITE_P(Paths, DeepMatchesReference, test::kEveryPath, test::isaParamName);

}  // namespace
}  // namespace quillane
