// Every row function of every path, for each stage a row can end at: against
// the reference's per-sample rules on the rows the row pass can give it
// (luma 0..255, detail -255..255, smoothed luma 0..255, thresholds 0..512,
// strengths 0..128, the range ends often; the binomial smoothing and the luma
// load on any values), and against its portable twin on rows of any 16-bit
// values, so that a fault showing only outside the luma's range (a sign, a
// saturation) cannot hide either. The room past the rows' guard blocks holds
// noise, which must not reach any output.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "filter_harness.h"
#include "instruction_sets.h"
#include "scratch_row.h"

namespace quillane {
namespace {

namespace ref = reference;

using test::ScratchRow;

// A value from lo..hi, one of its ends a third of the time.
int inRange(std::mt19937& rng, int lo, int hi) {
    const unsigned pick = rng() % 6;
    return pick == 0 ? lo : pick == 1 ? hi : lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1));
}

std::int16_t anySample(std::mt19937& rng) {
    static const std::int16_t edges[] = {-32768, -32767, -1022, -766, -765, -256, -255, -1, 0, 1,
                                         255,    256,    765,   767,  779,  1021, 4605, 4677, 32766, 32767};
    return rng() % 3 == 0 ? edges[rng() % std::size(edges)] : static_cast<std::int16_t>(rng());
}

const char* const kShownNames[] = {"smoothed", "detail", "refined", "cored", "scaled", "output"};

using PathRowFunctions = test::PathTest;

// One row function's outputs: the smoothed and detail rows' data and the frame bytes.
struct Outputs {
    std::vector<std::int16_t> smoothed, detail;
    std::vector<std::uint8_t> frame;
    bool operator==(const Outputs&) const = default;
};

// Rows and settings for one round, and each row function run on them.
struct Round {
    std::size_t samples;
    ScratchRow up, centre, down, smoothed, outA, outB;
    std::vector<std::uint8_t> frame;  // one byte off alignment
    std::int16_t threshold = 0, strength = 0;

    Round(std::size_t n, bool planar)
        : samples(n), up(n), centre(n), down(n), smoothed(n), outA(n), outB(n), frame(n * (planar ? 1 : 2) + 1) {}
    std::uint8_t* frameRow() { return frame.data() + 1; }

    Outputs smoothToDetail(const RowFunctions::FrameRows& rows, int kind, int shown) {
        Outputs out{{}, {}, frame};
        rows.smoothToDetail[kind][shown](up.data(), centre.data(), down.data(), outA.data(), outB.data(),
                                         out.frame.data() + 1, samples);
        if (shown != static_cast<int>(ShownStage::Smoothed) && shown != static_cast<int>(ShownStage::Detail)) {
            out.smoothed.assign(outA.data(), outA.data() + samples);
            out.detail.assign(outB.data(), outB.data() + samples);
        }
        return out;
    }
    Outputs detailToFrame(const RowFunctions::FrameRows& rows, int shown) {
        Outputs out{{}, {}, frame};
        rows.detailToFrame[shown](up.data(), centre.data(), down.data(), smoothed.data(), out.frame.data() + 1,
                                  LumaAhead{}, frame.data(), samples, threshold, strength);
        return out;
    }
    // detailToFrame loading the row ahead on the way: the frame row as it was
    // before the pass, into outA (its samples returned in `smoothed`).
    Outputs detailToFrameLoadingAhead(const RowFunctions::FrameRows& rows, int shown) {
        Outputs out{{}, {}, frame};
        rows.detailToFrame[shown](up.data(), centre.data(), down.data(), smoothed.data(), out.frame.data() + 1,
                                  LumaAhead{frameRow(), outA.data()}, frame.data(), samples, threshold, strength);
        out.smoothed.assign(outA.data(), outA.data() + samples);
        return out;
    }
    Outputs loadLuma(const RowFunctions::FrameRows& rows) {
        rows.loadLuma(frameRow(), outA.data(), samples);
        return Outputs{std::vector<std::int16_t>(outA.data(), outA.data() + samples), {}, {}};
    }
};

TEST_P(PathRowFunctions, MatchTheReferenceOnTheRowsOfTheRowPass) {
    const RowFunctions& k = rowFunctionsFor(GetParam());
    std::mt19937 rng(1234);
    for (int round = 0; round < 400; ++round) {
        const bool planar = round % 2;
        SCOPED_TRACE(planar ? "planar" : "packed");
        const RowFunctions::FrameRows& rows = planar ? k.planar : k.packed;
        const std::size_t step = planar ? 1 : 2;
        Round r(8 * (1 + rng() % 24), planar);  // odd block counts exercise the narrow tails
        const auto n = static_cast<std::ptrdiff_t>(r.samples);
        // In the first rounds every frame bit set, chroma included.
        for (auto& byte : r.frame) byte = round < 2 ? 255 : static_cast<std::uint8_t>(rng());
        r.threshold = static_cast<std::int16_t>(inRange(rng, 0, 512));
        r.strength = static_cast<std::int16_t>(inRange(rng, 0, 128));
        SCOPED_TRACE(testing::Message() << n << " samples, threshold " << r.threshold << ", strength " << r.strength);
        const std::uint8_t* frameRow = r.frameRow();

        auto expectFrame = [&](const Outputs& got, auto lumaByte, const std::string& what) {
            std::vector<std::uint8_t> want = r.frame;
            for (std::ptrdiff_t i = 0; i < n; ++i) want[1 + i * step] = static_cast<std::uint8_t>(lumaByte(i));
            for (std::size_t b = 0; b < want.size(); ++b) ASSERT_EQ(got.frame[b], want[b]) << what << ", byte " << b;
        };

        const Outputs loaded = r.loadLuma(rows);
        for (std::ptrdiff_t i = 0; i < n; ++i) ASSERT_EQ(loaded.smoothed[i], frameRow[i * step]) << "loadLuma " << i;

        // Luma rows; every other round the binomial kernel takes any values.
        const bool anyLuma = round % 4 >= 2;
        for (ScratchRow* row : {&r.up, &r.centre, &r.down})
            row->fill(rng, [&] { return static_cast<std::int16_t>(inRange(rng, 0, 255)); });
        auto smoothedAt = [&](int kind, std::ptrdiff_t i) {
            auto sum = [&](int w) {
                int s = 0;
                for (ScratchRow* row : {&r.up, &r.centre, &r.down})
                    s += (row == &r.centre ? w : 1) * ((*row)[i - 1] + w * (*row)[i] + (*row)[i + 1]);
                return ref::wrap(s);
            };
            if (kind == 0) return ref::binomialNormalised(sum(2));
            if (kind == 1) return ref::ninthsScale(sum(1));
            return ref::thirdsScale(
                ref::crossTrimmedSum(r.centre[i], r.centre[i - 1], r.centre[i + 1], r.up[i], r.down[i]), 7);
        };
        for (int kind = 0; kind < 3; ++kind) {
            if (anyLuma && kind > 0) continue;
            if (anyLuma)
                for (ScratchRow* row : {&r.up, &r.centre, &r.down}) row->fill(rng, [&] { return anySample(rng); });
            for (int shown = 0; shown < RowFunctions::kShownStages; ++shown) {
                const std::string what = "smoothToDetail kind " + std::to_string(kind) + " to " + kShownNames[shown];
                const Outputs got = r.smoothToDetail(rows, kind, shown);
                auto detailAt = [&](std::ptrdiff_t i) { return ref::wrap(r.centre[i] - smoothedAt(kind, i)); };
                if (shown == static_cast<int>(ShownStage::Smoothed)) {
                    expectFrame(got, [&](std::ptrdiff_t i) { return ref::asIs(smoothedAt(kind, i)); }, what);
                } else if (shown == static_cast<int>(ShownStage::Detail)) {
                    expectFrame(got, [&](std::ptrdiff_t i) { return ref::plus128(detailAt(i)); }, what);
                } else {
                    expectFrame(got, [&](std::ptrdiff_t i) { return frameRow[i * step]; }, what);
                    for (std::ptrdiff_t i = 0; i < n; ++i) {
                        ASSERT_EQ(got.smoothed[i], smoothedAt(kind, i)) << what << ", smoothed sample " << i;
                        ASSERT_EQ(got.detail[i], detailAt(i)) << what << ", detail sample " << i;
                    }
                }
            }
        }

        // Detail rows, in some rounds a checkerboard of -255 and 255 (trimmed sums of -765 and 765).
        const bool checkerboard = round % 5 == 0;
        std::ptrdiff_t x = 0;
        for (ScratchRow* row : {&r.up, &r.centre, &r.down}) {
            x = row == &r.centre ? 1 : 0;
            row->fill(rng, [&] {
                return static_cast<std::int16_t>(checkerboard ? ((x++ % 2) ? 255 : -255) : inRange(rng, -255, 255));
            });
        }
        r.smoothed.fill(rng, [&] { return static_cast<std::int16_t>(inRange(rng, 0, 255)); });
        auto refinedAt = [&](std::ptrdiff_t i) {
            return ref::thirdsScale(
                ref::crossTrimmedSum(r.centre[i], r.centre[i - 1], r.centre[i + 1], r.up[i], r.down[i]), 5);
        };
        for (int shown = static_cast<int>(ShownStage::Refined); shown < RowFunctions::kShownStages; ++shown) {
            const std::string what = std::string("detailToFrame to ") + kShownNames[shown];
            const Outputs loading = r.detailToFrameLoadingAhead(rows, shown);
            const Outputs plain = r.detailToFrame(rows, shown);
            ASSERT_EQ(loading.frame, plain.frame) << what << ", loading the row ahead";
            for (std::ptrdiff_t i = 0; i < n; ++i)
                ASSERT_EQ(loading.smoothed[i], frameRow[i * step]) << what << ", row ahead sample " << i;
            expectFrame(plain, [&](std::ptrdiff_t i) {
                const int refined = refinedAt(i);
                const int cored = ref::cored(refined, r.threshold);
                switch (static_cast<ShownStage>(shown)) {
                    case ShownStage::Refined: return ref::quarterPlus128(refined);
                    case ShownStage::Cored: return ref::quarterPlus128(cored);
                    case ShownStage::Scaled: return ref::plus128(ref::scaled(cored, r.strength));
                    default: return ref::recombined(r.smoothed[i], ref::scaled(cored, r.strength));
                }
            }, what);
        }
    }
}

TEST_P(PathRowFunctions, MatchTheirPortableTwinOnAnyValues) {
    if (GetParam() == Isa::Scalar) GTEST_SKIP() << "the portable path is the twin";
    const RowFunctions& k = rowFunctionsFor(GetParam());
    const RowFunctions& twin = rowFunctionsFor(Isa::Scalar);
    std::mt19937 rng(4321);
    for (int round = 0; round < 200; ++round) {
        const bool planar = round % 2;
        SCOPED_TRACE(planar ? "planar" : "packed");
        Round r(8 * (1 + rng() % 24), planar);
        for (auto& byte : r.frame) byte = static_cast<std::uint8_t>(rng());
        for (ScratchRow* row : {&r.up, &r.centre, &r.down, &r.smoothed}) row->fill(rng, [&] { return anySample(rng); });
        r.threshold = anySample(rng);
        r.strength = anySample(rng);
        SCOPED_TRACE(testing::Message() << r.samples << " samples, threshold " << r.threshold << ", strength "
                                        << r.strength);
        auto of = [&](const RowFunctions& table) -> const RowFunctions::FrameRows& {
            return planar ? table.planar : table.packed;
        };
        EXPECT_EQ(r.loadLuma(of(k)), r.loadLuma(of(twin))) << "loadLuma";
        for (int shown = 0; shown < RowFunctions::kShownStages; ++shown) {
            for (int kind = 0; kind < 3; ++kind)
                ASSERT_EQ(r.smoothToDetail(of(k), kind, shown), r.smoothToDetail(of(twin), kind, shown))
                    << "smoothToDetail kind " << kind << " to " << kShownNames[shown];
            if (of(k).detailToFrame[shown]) {
                ASSERT_EQ(r.detailToFrame(of(k), shown), r.detailToFrame(of(twin), shown))
                    << "detailToFrame to " << kShownNames[shown];
                ASSERT_EQ(r.detailToFrameLoadingAhead(of(k), shown), r.detailToFrameLoadingAhead(of(twin), shown))
                    << "detailToFrame to " << kShownNames[shown] << ", loading the row ahead";
            }
        }
    }
}

// The Y byte of each view encoding: computed in 16 bits, only the low byte
// kept, nothing clamped. Every path shows the detail view of any sample (a
// centre row between rows that cancel its vertical sum, so nothing is taken
// away) and the smoothed view of any binomial sum.
TEST_P(PathRowFunctions, ViewEncodingsKeepTheLowByteWithoutClamping) {
    enum Encoding { AsIs, Plus128, QuarterPlus128 };
    struct Case {
        std::int16_t sample;
        Encoding encoding;
        int expected;
    };
    const Case cases[] = {
        {-200, AsIs, 56},           {-200, Plus128, 184},   {-200, QuarterPlus128, 78},    {300, AsIs, 44},
        {-1, QuarterPlus128, 127},  {-7, QuarterPlus128, 126}, {7, QuarterPlus128, 129},  {0, Plus128, 128},
        {0, QuarterPlus128, 128},   {-32768, QuarterPlus128, 128}, {32767, Plus128, 127},
    };
    int (*const encode[])(int) = {ref::asIs, ref::plus128, ref::quarterPlus128};
    const RowFunctions& k = rowFunctionsFor(GetParam());
    ScratchRow up(8), centre(8), down(8), smoothed(8), detail(8);
    std::mt19937 rng(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sample " << c.sample << " encoding " << c.encoding);
        EXPECT_EQ(encode[c.encoding](c.sample), c.expected) << "reference";
        std::uint8_t frame[16] = {};
        if (c.encoding == Plus128) {
            centre.fill(rng, [&] { return c.sample; });
            up.fill(rng, [&] { return static_cast<std::int16_t>(-c.sample); });
            down.fill(rng, [&] { return static_cast<std::int16_t>(-c.sample); });
            k.packed.smoothToDetail[0][static_cast<int>(ShownStage::Detail)](up.data(), centre.data(), down.data(),
                                                                             smoothed.data(), detail.data(), frame, 8);
            EXPECT_EQ(frame[0], c.expected);
        } else if (c.encoding == AsIs && c.sample >= 0) {
            up.fill(rng, [&] { return static_cast<std::int16_t>(4 * c.sample); });  // summed to 16 times the sample
            centre.fill(rng, [] { return std::int16_t{0}; });
            down.fill(rng, [] { return std::int16_t{0}; });
            k.packed.smoothToDetail[0][static_cast<int>(ShownStage::Smoothed)](up.data(), centre.data(), down.data(),
                                                                               smoothed.data(), detail.data(), frame, 8);
            EXPECT_EQ(frame[0], c.expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, PathRowFunctions, test::kEveryPath, test::isaParamName);

}  // namespace
}  // namespace quillane
