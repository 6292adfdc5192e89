/*
 * Checks fitProgressLine, which joins items with ", " into a line no longer than the given width.
 * It uses every item's long form while they all fit, then every short form, then drops items by
 * rank, and finally cuts the text of those left.
 */
#include <gtest/gtest.h>

#include "progress_line.h"

namespace quillane::cli {
namespace {

// The third field is the rank; higher ranks are dropped first. Elapsed time (4) goes first, then
// the real-time ratio (3), the frame rate (2) and the time left (1). Rank-0 items are cut, never
// dropped.
const std::vector<ProgressItem> kItems = {
    {"120 frames", "120 fr", 0},   {"5 s", "5s", 4}, {"24.0 frames/s", "24.0 fps", 2},
    {"0.96x real time", "0.96x", 3}, {"40%", "40%", 0}, {"7 s left", "7s left", 1},
};

TEST(ProgressLine, ShortFormsFirstThenFewerItemsByRank) {
    const struct {
        std::size_t width;
        const char* expected;
    } cases[] = {
        {200, "120 frames, 5 s, 24.0 frames/s, 0.96x real time, 40%, 7 s left"},
        {62, "120 frames, 5 s, 24.0 frames/s, 0.96x real time, 40%, 7 s left"},
        {61, "120 fr, 5s, 24.0 fps, 0.96x, 40%, 7s left"},
        {41, "120 fr, 5s, 24.0 fps, 0.96x, 40%, 7s left"},
        {40, "120 fr, 24.0 fps, 0.96x, 40%, 7s left"},  // the elapsed time goes first
        {36, "120 fr, 24.0 fps, 40%, 7s left"},
        {29, "120 fr, 40%, 7s left"},
        {19, "120 fr, 40%"},
        {11, "120 fr, 40%"},
        {10, "120 fr, 40"},  // the items kept longest, cut
        {0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const std::string line = fitProgressLine(kItems, c.width);
        EXPECT_EQ(line, c.expected);
        EXPECT_LE(line.size(), c.width);
    }
}

}  // namespace
}  // namespace quillane::cli
