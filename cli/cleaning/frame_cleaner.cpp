/*
 * Cleans the luma of one frame at a time, either whole or as two interleaved fields, by handing
 * each picture to processFrame as a view over the frame (and over the untouched source when one is
 * given). The scratch is allocated once here, with samples wide enough for the layout, and is
 * reused for every frame. workingBytes reports the same scratch size so that workers can be
 * budgeted.
 */
#include "frame_cleaner.h"

#include <limits>

#include "run_error.h"
#include "process_frame.h"

namespace quillane::cli {
namespace {

// Deeper luma keeps its rows in wider samples.
std::size_t scratchSampleBytes(const StreamFormat& format) {
    return format.layout == LumaLayout::Planar16 ? RowScratch::kDeepSampleBytes : sizeof(std::int16_t);
}

}  // namespace

FrameCleaner::FrameCleaner(const StreamFormat& format, const FilterSettings& settings, const RowFunctions& rowFunctions,
                           FieldsChoice fields)
    : width_(format.width),
      height_(format.height),
      bitDepth_(format.bitDepth),
      layout_(format.layout),
      interlacing_(format.interlacing),
      fields_(fields),
      settings_(settings),
      rowFunctions_(rowFunctions) {
    if (!scratch_.create(width_, scratchSampleBytes(format))) throw RunError{"out of memory for the working rows"};
}

bool FrameCleaner::clean(std::uint8_t* frame, const std::uint8_t* source, std::string_view frameLine) {
    // Only Planar takes one byte a sample; other layouts take two, so a width of 720 gives 1440
    // bytes.
    const std::uint32_t rowBytes = layout_ == LumaLayout::Planar ? width_ : width_ * 2;
    const bool fields = cleansAsFields(fields_, interlacing_, frameLine);
    // As fields, each is a picture of every other row: the first from row 0, the second from row 1.
    const std::uint32_t pictures = fields ? 2 : 1;
    for (std::uint32_t field = 0; field < pictures; ++field) {
        // Height 5 gives field 0 (5+1)/2 = 3 rows and field 1 5/2 = 2 rows; height 1 leaves field
        // 1 with none, which the next line skips.
        const std::uint32_t rows = fields ? (height_ + 1 - field) / 2 : height_;
        if (rows == 0) continue;
        const std::size_t offset = std::size_t{field} * rowBytes;
        // Doubling the stride for fields makes each view step over the other field's rows; the
        // source gets the same offset.
        FrameView view{frame + offset, static_cast<std::int32_t>(pictures * rowBytes), width_, rows, layout_,
                       source != nullptr ? source + offset : nullptr};
        view.bitDepth = bitDepth_;
        processFrame(view, settings_, rowFunctions_, scratch_);
    }
    return fields;
}

std::size_t FrameCleaner::workingBytes(const StreamFormat& format) {
    std::size_t bytes = 0;
    // A width whose size cannot be counted returns the maximum, so bytesPerWorker saturates and
    // the budget affords the fewest workers.
    return RowScratch::bytesFor(format.width, bytes, scratchSampleBytes(format)) ? bytes
                                                                                 : std::numeric_limits<std::size_t>::max();
}

}  // namespace quillane::cli
