// The scratch of the row pass: rows that do not overlap, data 64-byte aligned,
// sizes that do not fit refused; and the ring's guard rules, which stand for
// the guard blocks and guard rows of a whole plane.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "row_ring.h"
#include "row_scratch.h"

namespace quillane {
namespace {

// Sample: int16_t, or int32_t for scratch made with kDeepSampleBytes.
template <class Sample>
std::vector<Sample*> everyRow(const RowScratch& s) {
    std::vector<Sample*> rows;
    auto ring = [&](Sample* first, std::uint32_t slots) {
        for (std::uint32_t k = 0; k < slots; ++k) rows.push_back(first + k * s.strideSamples<Sample>());
    };
    ring(s.lumaRows<Sample>(), RowScratch::kLumaRows);
    ring(s.smoothedRows<Sample>(), RowScratch::kSmoothedRows);
    ring(s.detailRows<Sample>(), RowScratch::kDetailRows);
    return rows;
}

template <class Sample>
void expectRowsAlignedAndApart() {
    constexpr std::ptrdiff_t kSlack = RowScratch::kSlackBytes / sizeof(Sample);  // in samples
    for (std::uint32_t width : {0u, 7u, 8u, 9u, 24u, 63u, 64u, 720u, 1921u, 3840u}) {
        SCOPED_TRACE(testing::Message() << width << " pixels, samples of " << sizeof(Sample) << " bytes");
        RowScratch scratch;
        ASSERT_TRUE(scratch.create(width, sizeof(Sample)));
        EXPECT_EQ(scratch.sampleBytes(), sizeof(Sample));
        const std::ptrdiff_t samples = width / 8 * 8;
        const std::vector<Sample*> rows = everyRow<Sample>(scratch);
        // Each row with both guard blocks holds its own number; an overlap would overwrite another's.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(rows[r]) % 64, 0u) << "row " << r;
            for (std::ptrdiff_t i = -8; i < samples + 8; ++i) rows[r][i] = static_cast<Sample>(r);
        }
        // Whole vectors run past a row's data: they write over its right guard
        // block and the room after it, and read the room before the data too
        // (inside the allocation, which the sanitizer build checks).
        volatile int readBack = 0;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (std::ptrdiff_t i = -kSlack; i < samples + kSlack; ++i) readBack = readBack + static_cast<int>(rows[r][i]);
            for (std::ptrdiff_t i = samples; i < samples + kSlack; ++i) rows[r][i] = -1;
        }
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::ptrdiff_t i = -8; i < samples; ++i) ASSERT_EQ(rows[r][i], static_cast<Sample>(r));
        // What create reserves: each row's data, guard block and room, padded, and the alignment.
        std::size_t bytes = 0;
        ASSERT_TRUE(RowScratch::bytesFor(width, bytes, sizeof(Sample)));
        EXPECT_LE(bytes, rows.size() * (sizeof(Sample) * (std::size_t(samples) + 8) + 64 + 63) + 64 + 63);
    }
}

TEST(RowScratch, RowsAreAlignedAndKeepTheirGuardsApart) {
    expectRowsAlignedAndApart<std::int16_t>();
    expectRowsAlignedAndApart<std::int32_t>();
}

TEST(RowScratch, OnlySamplesOfTwoOrFourBytes) {
    RowScratch scratch;
    std::size_t bytes = 0;
    for (std::size_t sampleBytes : {0u, 1u, 3u, 8u}) {
        EXPECT_FALSE(RowScratch::bytesFor(64, bytes, sampleBytes)) << sampleBytes;
        EXPECT_FALSE(scratch.create(64, sampleBytes)) << sampleBytes;
        EXPECT_EQ(scratch.lumaRows(), nullptr);
    }
}

TEST(RowScratch, ReleaseLeavesItEmptyAndItCanBeMadeAgain) {
    RowScratch scratch;
    ASSERT_TRUE(scratch.create(1920));
    scratch.release();
    EXPECT_EQ(scratch.lumaRows(), nullptr);
    EXPECT_EQ(scratch.strideSamples(), 0u);
    ASSERT_TRUE(scratch.create(16));
    EXPECT_NE(scratch.lumaRows(), nullptr);
}

TEST(RowScratch, WidthsWhoseRowsDoNotFitAreRefused) {
    if (sizeof(std::size_t) > 4) GTEST_SKIP() << "every 32-bit width fits a 64-bit size";
    RowScratch scratch;
    std::size_t bytes = 0;
    EXPECT_FALSE(RowScratch::bytesFor(std::numeric_limits<std::uint32_t>::max(), bytes));  // 16 * 2^29 bytes a row
    EXPECT_FALSE(scratch.create(std::numeric_limits<std::uint32_t>::max()));
    EXPECT_EQ(scratch.lumaRows(), nullptr);
    // Deep rows take twice the bytes: 2^28 pixels fit a row of 16-bit samples, not of 32-bit ones.
    EXPECT_TRUE(RowScratch::bytesFor(std::uint32_t{1} << 26, bytes));
    EXPECT_FALSE(RowScratch::bytesFor(std::uint32_t{1} << 28, bytes, RowScratch::kDeepSampleBytes));
}

TEST(RowRing, RowsBeyondTheImageAreTheEdgeRows) {
    std::vector<std::int16_t> storage(3 * 32);
    for (std::int64_t height : {1, 2, 3, 4, 7}) {
        SCOPED_TRACE(height);
        const RowRing<3> ring(storage.data() + 8, 32, height);
        EXPECT_EQ(ring[-1], ring[0]);
        EXPECT_EQ(ring[height], ring[height - 1]);
        // Three rows in a row never share a slot.
        for (std::int64_t y = 0; y + 2 < height; ++y) {
            EXPECT_NE(ring[y], ring[y + 1]);
            EXPECT_NE(ring[y], ring[y + 2]);
            EXPECT_NE(ring[y + 1], ring[y + 2]);
        }
    }
}

TEST(RowRing, GuardBlocksReplicateTheEdgeSamplesNotABlock) {
    std::vector<std::int16_t> storage(2 * 40);
    const RowRing<2> ring(storage.data() + 8, 40, 2);
    for (std::int64_t y = 0; y < 2; ++y) {
        std::int16_t* row = ring[y];
        for (int x = 0; x < 16; ++x) row[x] = static_cast<std::int16_t>(100 * y + x + 1);
        ring.replicateEnds(y, 16);
        for (int i = 1; i <= 8; ++i) EXPECT_EQ(row[-i], 100 * y + 1) << y;
        for (int i = 16; i < 24; ++i) EXPECT_EQ(row[i], 100 * y + 16) << y;
    }
}

}  // namespace
}  // namespace quillane
