#pragma once

// Runs the core on test frames with scratch made for the occasion, and the
// reference filter on the same frames.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "instruction_sets.h"
#include "process_frame.h"
#include "reference_filter.h"
#include "yuy2_frame.h"

namespace quillane::test {

// Cleans the frame in place with fresh scratch.
inline void runFilter(Yuy2Frame& frame, const FilterSettings& settings, const RowFunctions& rowFunctions) {
    RowScratch scratch;
    ASSERT_TRUE(scratch.create(frame.width()));
    processFrame(frame.view(), settings, rowFunctions, scratch);
}

// What the reference filter makes of the frame: the luma of pixels 0..8n-1
// replaced by the output or the view settings.debug selects, all else as it was.
inline Yuy2Frame referenceFrame(const Yuy2Frame& input, const FilterSettings& settings) {
    Yuy2Frame out(input);
    reference::filterPackedFrame(out.row(0), static_cast<std::ptrdiff_t>(out.pitch()), static_cast<int>(out.width()),
                                 static_cast<int>(out.height()), settings.strength, settings.threshold4, settings.type,
                                 settings.debug);
    return out;
}

// Luma rows from a function of the pixel position.
inline std::vector<std::vector<int>> lumaGrid(int width, int height, const std::function<int(int, int)>& lumaOf) {
    std::vector<std::vector<int>> rows(height, std::vector<int>(width));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rows[y][x] = lumaOf(x, y);
    return rows;
}

// A frame whose luma is given row by row; chroma bytes hold a pattern of their own.
inline Yuy2Frame frameFromRows(const std::vector<std::vector<int>>& rows) {
    Yuy2Frame frame(static_cast<std::uint32_t>(rows.at(0).size()), static_cast<std::uint32_t>(rows.size()));
    frame.fillLuma([&](std::uint32_t x, std::uint32_t y) { return rows[y][x]; });
    return frame;
}

inline std::vector<std::vector<int>> lumaRows(const Yuy2Frame& frame) {
    std::vector<std::vector<int>> rows(frame.height(), std::vector<int>(frame.width()));
    for (std::uint32_t y = 0; y < frame.height(); ++y)
        for (std::uint32_t x = 0; x < frame.width(); ++x) rows[y][x] = frame.luma(x, y);
    return rows;
}

// A suite run on every path, each skipped where this build or processor
// lacks it: INSTANTIATE_TEST_SUITE_P(Paths, Suite, test::kEveryPath, test::isaParamName).
class PathTest : public ::testing::TestWithParam<Isa> {
protected:
    void SetUp() override {
        if (!isaAvailable(GetParam()))
            GTEST_SKIP() << "path " << isaName(GetParam()) << " is not available on this build or processor";
    }
};
inline const auto kEveryPath = ::testing::ValuesIn(kEveryIsa);

// A gtest-friendly name for a path parameter ("sse4.1" -> "sse41").
inline std::string isaParamName(const ::testing::TestParamInfo<Isa>& info) {
    std::string name(isaName(info.param));
    std::erase(name, '.');
    return name;
}

}  // namespace quillane::test

namespace quillane {
inline void PrintTo(Isa isa, std::ostream* os) { *os << isaName(isa); }
}  // namespace quillane
