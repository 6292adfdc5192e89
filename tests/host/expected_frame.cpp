/*
 * Builds the frame the filter should return by running processFrame, with the best instruction set
 * available, on a fresh copy of the source's picture n.
 */
#include "expected_frame.h"

#include <new>

#include "instruction_sets.h"
#include "process_frame.h"

namespace quillane::test {

Yuy2Frame expectedFrame(SourceClip& source, int n, const FilterSettings& settings) {
    Yuy2Frame frame = source.picture(n);
    const VideoInfo& vi = source.GetVideoInfo();
    const auto width = static_cast<std::uint32_t>(vi.width);
    const auto height = static_cast<std::uint32_t>(vi.height);
    RowScratch scratch;
    // A scratch that cannot be created is reported as std::bad_alloc instead of producing a frame.
    if (!scratch.create(width)) throw std::bad_alloc();
    processFrame(FrameView{frame.row(0), static_cast<std::int32_t>(frame.pitch()), width, height}, settings,
                 rowFunctionsFor(bestIsa()), scratch);
    return frame;
}

}  // namespace quillane::test
