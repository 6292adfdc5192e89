/*
 * Checks the frame cleaner and the worker budget directly, without running the command. Planar
 * 4:4:4 frames and packed YUY2 frames built with the same luma must come out with the same luma
 * for every filter type and debug setting. Chroma must stay untouched, and columns past the last
 * whole group of 8 must stay as they were. A cleaner reused over two frames must match a fresh
 * one, so nothing from one frame carries into the next. The budget tests bound how many workers
 * affordableWorkers grants, and when sparesAffordable allows spare batches, against
 * kWorkerMemoryBudget.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "frame_cleaner.h"
#include "parallel_cleaning.h"
#include "stream_format.h"
#include "y4m_header.h"

namespace quillane::cli {
namespace {

struct Shape {
    std::uint32_t width, height;
};

// Odd widths and widths with a remainder mod 8 included, and one below a block.
const Shape kShapes[] = {{6, 3}, {8, 1}, {13, 5}, {20, 4}, {33, 7}, {64, 9}};

TEST(FrameCleaner, PlanarLumaComesOutAsThePackedPathCleansIt) {
    const RowFunctions& rowFunctions = rowFunctionsFor(bestIsa());
    std::mt19937 rng(7);
    for (const Shape s : kShapes) {
        const StreamFormat planar =
            parseY4mHeader("YUV4MPEG2 W" + std::to_string(s.width) + " H" + std::to_string(s.height) + " C444\n");
        // YUY2 pairs pixels, so an odd width is rounded up to the next even one: 13 becomes 14.
        const StreamFormat packed = packedYuy2Format(s.width + s.width % 2, s.height);
        for (std::int32_t type = 0; type <= 2; ++type) {
            for (std::int32_t debug = 0; debug <= 5; ++debug) {
                SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " type " << type << " debug " << debug);
                // The first two settings stay fixed while type runs from 0 to 2 and debug from 0
                // to 5, giving 18 combinations per shape.
                const FilterSettings settings{11, 4, type, debug};
                std::vector<std::uint8_t> planarFrame(planar.frameBytes);
                for (auto& b : planarFrame) b = static_cast<std::uint8_t>(rng());
                // The packed frame has the same luma; an odd width gets one extra pixel that only it carries.
                std::vector<std::uint8_t> packedFrame(packed.frameBytes);
                // The packed frame is filled with random bytes first, so its chroma and any extra
                // column differ from the planar frame.
                for (auto& b : packedFrame) b = static_cast<std::uint8_t>(rng());
                for (std::uint32_t y = 0; y < s.height; ++y)
                    for (std::uint32_t x = 0; x < s.width; ++x)
                        packedFrame[(std::size_t{y} * packed.width + x) * 2] = planarFrame[std::size_t{y} * s.width + x];
                // This copy of the input is kept to check the bytes that must not change.
                const std::vector<std::uint8_t> planarInput = planarFrame;

                FrameCleaner(planar, settings, rowFunctions).clean(planarFrame.data());
                FrameCleaner(packed, settings, rowFunctions).clean(packedFrame.data());

                // Columns at or past this count must come out as they went in. Width 13 gives 8,
                // so columns 8 to 12 are checked unchanged; width 6 gives 0.
                const std::uint32_t processed = s.width / 8 * 8;
                for (std::uint32_t y = 0; y < s.height; ++y)
                    for (std::uint32_t x = 0; x < s.width; ++x) {
                        const std::size_t i = std::size_t{y} * s.width + x;
                        ASSERT_EQ(planarFrame[i], packedFrame[(std::size_t{y} * packed.width + x) * 2]) << x << "," << y;
                        if (x >= processed) {
                            ASSERT_EQ(planarFrame[i], planarInput[i]) << x << "," << y;
                        }
                    }
                const std::size_t lumaBytes = std::size_t{s.width} * s.height;
                // In 4:4:4 the luma plane is the first width × height bytes. Everything after it
                // is chroma and must equal the input.
                EXPECT_TRUE(std::equal(planarFrame.begin() + lumaBytes, planarFrame.end(), planarInput.begin() + lumaBytes))
                    << "chroma changed";
                // With width 6 no column is processed and the frame stays as it was, so this check
                // is skipped there.
                if (processed > 0) {
                    EXPECT_NE(planarFrame, planarInput) << "random luma came out unchanged";
                }
            }
        }
    }
}

TEST(FrameCleaner, ReusedCleanerGivesEachFrameTheSameResultAsAFreshOne) {
    const StreamFormat format = parseY4mHeader("YUV4MPEG2 W21 H6\n");
    std::mt19937 rng(3);
    std::vector<std::uint8_t> first(format.frameBytes), second(format.frameBytes);
    for (auto& b : first) b = static_cast<std::uint8_t>(rng());
    // Samples below 16 make the second frame unlike the first, so anything kept over from the
    // first frame would show.
    for (auto& b : second) b = static_cast<std::uint8_t>(rng() % 16);
    std::vector<std::uint8_t> fresh = second;
    const FilterSettings settings{20, 8, 2, 0};
    FrameCleaner reused(format, settings, rowFunctionsFor(bestIsa()));
    reused.clean(first.data());
    reused.clean(second.data());
    // A cleaner built fresh for the same frame gives the reference result.
    FrameCleaner(format, settings, rowFunctionsFor(bestIsa())).clean(fresh.data());
    EXPECT_EQ(second, fresh);
}

TEST(WorkerBudget, AsManyWorkersAsAskedWhileTheirBuffersFitTheBudget) {
    struct Case {
        const char* header;
        unsigned atMost;  // workers the budget can hold
    };
    const Case cases[] = {
        {"YUV4MPEG2 W1 H1\n", 1024},         // nothing to speak of
        {"YUV4MPEG2 W1920 H1080\n", 1024},   // some tens
        {"YUV4MPEG2 W16384 H16384 C444\n", 1},  // one, even though that one alone is beyond the budget
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const StreamFormat format = parseY4mHeader(c.header);
        const std::uint64_t each = bytesPerWorker(format);
        // A worker's buffers hold at least one whole frame.
        EXPECT_GE(each, format.frameBytes);
        for (const unsigned asked : {1u, 2u, 1024u}) {
            const unsigned workers = affordableWorkers(format, asked);
            EXPECT_GE(workers, 1u);
            EXPECT_LE(workers, std::min(asked, c.atMost));
            // A single worker is granted even when it alone exceeds the budget, so the budget is
            // checked only above one worker.
            if (workers > 1) {
                EXPECT_LE(workers * each, kWorkerMemoryBudget);
            }
            // Fewer workers than asked is allowed only when one more would exceed the budget.
            if (workers < asked) {
                EXPECT_GT((workers + 1) * each, kWorkerMemoryBudget) << "a worker more would fit";
            }
        }
    }
    // For 1920x1080 the budget grants more than 8 workers but fewer than 1024, so the cap is
    // actually reached.
    EXPECT_GT(affordableWorkers(parseY4mHeader("YUV4MPEG2 W1920 H1080\n"), 1024), 8u);
    EXPECT_LT(affordableWorkers(parseY4mHeader("YUV4MPEG2 W1920 H1080\n"), 1024), 1024u);
}

TEST(WorkerBudget, SpareBatchesOnlyForSeveralWorkersWithinTheBudget) {
    struct Case {
        const char* header;
        unsigned asked;
        bool spares;
    };
    const Case cases[] = {
        {"YUV4MPEG2 W1920 H1080\n", 1, false},   // one worker never waits for a turn
        {"YUV4MPEG2 W1920 H1080\n", 2, true},
        {"YUV4MPEG2 W1920 H1080\n", 1024, false},  // the budget is full of workers already
        {"YUV4MPEG2 W16384 H8192 C444\n", 2, false},  // two pictures of 384 MiB fit, two more do not
        {"YUV4MPEG2 W8192 H4096 C420\n", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.header) + " on " + std::to_string(c.asked));
        const StreamFormat format = parseY4mHeader(c.header);
        const unsigned workers = affordableWorkers(format, c.asked);
        const bool spares = sparesAffordable(format, workers);
        EXPECT_EQ(spares, c.spares);
        if (spares) {
            // Each spare costs one more frame per worker, so all workers with their spares must
            // still fit the budget.
            EXPECT_LE(workers * (bytesPerWorker(format) + format.frameBytes), kWorkerMemoryBudget);
        }
    }
}

}  // namespace
}  // namespace quillane::cli
