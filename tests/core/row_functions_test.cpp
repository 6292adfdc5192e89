// Every row function of every path against the reference's per-sample rules,
// on full-range 16-bit rows (intermediates pushed to saturation and
// wrap-around) and random frame bytes, for each stage a row can end at. A path
// that equals the reference equals its portable twin too.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "filter_harness.h"
#include "kernel_table.h"

namespace quillane {
namespace {

namespace ref = reference;

// A row of samples with a guard block on each side, its data 64-byte aligned.
class GuardedRow {
public:
    explicit GuardedRow(std::size_t samples) : storage_(samples + 64) {
        const auto base = reinterpret_cast<std::uintptr_t>(storage_.data());
        data_ = reinterpret_cast<std::int16_t*>((base + 16 + 63) & ~std::uintptr_t{63});
    }
    std::int16_t* data() { return data_; }
    std::int16_t& operator[](std::ptrdiff_t i) { return data_[i]; }

private:
    std::vector<std::int16_t> storage_;
    std::int16_t* data_;
};

std::int16_t extremeSample(std::mt19937& rng) {
    static const std::int16_t edges[] = {-32768, -32767, -1022, -766, -765, -256, -255, -1, 0, 1,
                                         255,    256,    765,   767,  779,  1021, 4605, 4677, 32766, 32767};
    return rng() % 3 == 0 ? edges[rng() % std::size(edges)] : static_cast<std::int16_t>(rng());
}

const char* const kShownNames[] = {"smoothed", "detail", "refined", "cored", "scaled", "output"};

class RowFunctions : public ::testing::TestWithParam<Isa> {
protected:
    void SetUp() override {
        if (!isaAvailable(GetParam()))
            GTEST_SKIP() << "path " << isaName(GetParam()) << " is not available on this build or processor";
    }
};

TEST_P(RowFunctions, MatchTheReferenceOnFullRangeSamples) {
    const Kernels& k = kernelsFor(GetParam());
    std::mt19937 rng(1234);
    for (int round = 0; round < 200; ++round) {
        const std::size_t samples = 8 * (1 + rng() % 24);  // odd block counts exercise the narrow tails
        const auto n = static_cast<std::ptrdiff_t>(samples);
        GuardedRow up(samples), centre(samples), down(samples), luma(samples), outA(samples), outB(samples);
        for (GuardedRow* row : {&up, &centre, &down, &luma})
            for (std::ptrdiff_t i = -8; i < n + 8; ++i) (*row)[i] = extremeSample(rng);
        const std::int16_t threshold = extremeSample(rng), strength = extremeSample(rng);
        SCOPED_TRACE(testing::Message() << samples << " samples, threshold " << threshold << ", strength " << strength);

        // The smoothed row of each kind at sample i, and the refined detail.
        auto smoothedAt = [&](int kind, std::ptrdiff_t i) {
            if (kind == 0) return ref::binomialNormalised(ref::wrap(up[i] + 2 * centre[i] + down[i]));
            if (kind == 1) return ref::ninthsScale(ref::wrap(up[i] + centre[i] + down[i]));
            return ref::thirdsScale(ref::crossTrimmedSum(centre[i], centre[i - 1], centre[i + 1], up[i], down[i]), 7);
        };
        auto refinedAt = [&](std::ptrdiff_t i) {
            return ref::thirdsScale(ref::crossTrimmedSum(centre[i], centre[i - 1], centre[i + 1], up[i], down[i]), 5);
        };

        for (int kind = 0; kind < 2; ++kind) {
            k.smoothLumaAcross[kind](centre.data(), outA.data(), samples);
            for (std::ptrdiff_t i = 0; i < n; ++i)
                ASSERT_EQ(outA[i], ref::wrap(centre[i - 1] + (2 - kind) * centre[i] + centre[i + 1]))
                    << "smoothLumaAcross " << kind << " sample " << i;
        }

        for (const bool planar : {false, true}) {
            SCOPED_TRACE(planar ? "planar" : "packed");
            const Kernels::FrameRows& rows = planar ? k.planar : k.packed;
            const std::size_t step = planar ? 1 : 2;
            // One byte off alignment; in the first round every bit set, chroma included.
            std::vector<std::uint8_t> frame(samples * step + 1);
            for (auto& byte : frame) byte = round == 0 ? 255 : static_cast<std::uint8_t>(rng());
            std::uint8_t* frameRow = frame.data() + 1;
            auto expectFrame = [&](const std::vector<std::uint8_t>& got, auto lumaByte, const std::string& what) {
                std::vector<std::uint8_t> want = frame;
                for (std::ptrdiff_t i = 0; i < n; ++i) want[1 + i * step] = static_cast<std::uint8_t>(lumaByte(i));
                for (std::size_t b = 0; b < want.size(); ++b)
                    ASSERT_EQ(got[b], want[b]) << what << ", byte " << b;
            };

            rows.loadLuma(frameRow, outA.data(), samples);
            for (std::ptrdiff_t i = 0; i < n; ++i) ASSERT_EQ(outA[i], frameRow[i * step]) << "loadLuma sample " << i;

            for (int kind = 0; kind < 3; ++kind)
                for (int shown = 0; shown < Kernels::kShownStages; ++shown) {
                    const std::string what = "smoothToDetail kind " + std::to_string(kind) + " to " + kShownNames[shown];
                    std::vector<std::uint8_t> got = frame;
                    rows.smoothToDetail[kind][shown](up.data(), centre.data(), down.data(), luma.data(), outA.data(),
                                                     outB.data(), got.data() + 1, samples);
                    if (shown == static_cast<int>(ShownStage::Smoothed)) {
                        expectFrame(got, [&](std::ptrdiff_t i) { return ref::asIs(smoothedAt(kind, i)); }, what);
                    } else if (shown == static_cast<int>(ShownStage::Detail)) {
                        expectFrame(got, [&](std::ptrdiff_t i) {
                            return ref::plus128(ref::wrap(luma[i] - smoothedAt(kind, i)));
                        }, what);
                    } else {
                        expectFrame(got, [&](std::ptrdiff_t i) { return frameRow[i * step]; }, what);
                        for (std::ptrdiff_t i = 0; i < n; ++i) {
                            ASSERT_EQ(outA[i], smoothedAt(kind, i)) << what << ", smoothed sample " << i;
                            ASSERT_EQ(outB[i], ref::wrap(luma[i] - smoothedAt(kind, i))) << what << ", detail sample " << i;
                        }
                    }
                }

            for (int shown = static_cast<int>(ShownStage::Refined); shown < Kernels::kShownStages; ++shown) {
                const std::string what = std::string("detailToFrame to ") + kShownNames[shown];
                std::vector<std::uint8_t> got = frame;
                // The luma row stands in for the smoothed row.
                rows.detailToFrame[shown](up.data(), centre.data(), down.data(), luma.data(), got.data() + 1, samples,
                                          threshold, strength);
                expectFrame(got, [&](std::ptrdiff_t i) {
                    const int r = refinedAt(i);
                    const int c = ref::cored(r, threshold);
                    switch (static_cast<ShownStage>(shown)) {
                        case ShownStage::Refined: return ref::quarterPlus128(r);
                        case ShownStage::Cored: return ref::quarterPlus128(c);
                        case ShownStage::Scaled: return ref::plus128(ref::scaled(c, strength));
                        default: return ref::recombined(luma[i], ref::scaled(c, strength));
                    }
                }, what);
            }
        }
    }
}

// The Y byte of each view encoding: computed in 16 bits, only the low byte
// kept, nothing clamped. Every path shows the detail view of any sample (the
// luma row minus a zero smoothing) and the smoothed view of any binomial sum.
TEST_P(RowFunctions, ViewEncodingsKeepTheLowByteWithoutClamping) {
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
    const Kernels& k = kernelsFor(GetParam());
    alignas(64) std::int16_t row[8];
    alignas(64) std::int16_t zero[8] = {};
    alignas(64) std::int16_t smoothed[8];
    alignas(64) std::int16_t detail[8];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sample " << c.sample << " encoding " << c.encoding);
        EXPECT_EQ(encode[c.encoding](c.sample), c.expected) << "reference";
        std::uint8_t frame[16] = {};
        if (c.encoding == Plus128) {
            for (auto& s : row) s = c.sample;
            k.packed.smoothToDetail[0][static_cast<int>(ShownStage::Detail)](zero, zero, zero, row, smoothed, detail,
                                                                             frame, 8);
            EXPECT_EQ(frame[0], c.expected);
        } else if (c.encoding == AsIs && c.sample >= 0) {
            for (auto& s : row) s = static_cast<std::int16_t>(16 * c.sample);  // normalised to the sample
            k.packed.smoothToDetail[0][static_cast<int>(ShownStage::Smoothed)](row, zero, zero, zero, smoothed,
                                                                               detail, frame, 8);
            EXPECT_EQ(frame[0], c.expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RowFunctions, ::testing::Values(Isa::Scalar, Isa::Sse41, Isa::Avx2, Isa::Avx512),
                         test::isaParamName);

}  // namespace
}  // namespace quillane
