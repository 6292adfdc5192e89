/*
 * Cleans the luma of one frame in place through processFrame, either as a whole picture or as two
 * fields. cleansAsFields picks between them from the chosen fields, the stream's interlacing and
 * the frame's line. The working rows are allocated once, here in the constructor, and reused for
 * every frame. clean returns true only when the frame was cleaned as fields.
 */
#include "frame_cleaner.h"

#include <limits>

#include "file_io.h"
#include "process_frame.h"

namespace quillane::cli {

FrameCleaner::FrameCleaner(const StreamFormat& format, const FilterSettings& settings, const RowFunctions& rowFunctions,
                           FieldsChoice fields)
    : width_(format.width),
      height_(format.height),
      layout_(format.layout),
      interlacing_(format.interlacing),
      fields_(fields),
      settings_(settings),
      rowFunctions_(rowFunctions) {
    if (!scratch_.create(width_)) throw RunError{"out of memory for the working rows"};
}

bool FrameCleaner::clean(std::uint8_t* frame, const std::uint8_t* source, std::string_view frameLine) {
    // A planar luma row is width bytes; any other layout takes two bytes a pixel.
    const std::int32_t rowBytes = static_cast<std::int32_t>(layout_ == LumaLayout::Planar ? width_ : width_ * 2);
    if (!cleansAsFields(fields_, interlacing_, frameLine)) {
        processFrame(FrameView{frame, rowBytes, width_, height_, layout_, source}, settings_, rowFunctions_, scratch_);
        return false;
    }
    // Each field a picture of every other row: the first from row 0, the second from row 1.
    for (std::uint32_t field = 0; field < 2; ++field) {
        // Height 5 gives field 0 (5+1)/2 = 3 rows and field 1 5/2 = 2 rows; at height 1, field 1
        // gets 0 rows and is skipped.
        const std::uint32_t rows = (height_ + 1 - field) / 2;
        if (rows == 0) continue;
        // Doubling the stride makes each view step over the other field's rows; a null source
        // stays null.
        processFrame(FrameView{frame + field * rowBytes, 2 * rowBytes, width_, rows, layout_,
                               source != nullptr ? source + field * rowBytes : nullptr},
                     settings_, rowFunctions_, scratch_);
    }
    return true;
}

std::size_t FrameCleaner::workingBytes(const StreamFormat& format) {
    std::size_t bytes = 0;
    // When bytesFor fails, the largest size_t is reported instead.
    return RowScratch::bytesFor(format.width, bytes) ? bytes : std::numeric_limits<std::size_t>::max();
}

}  // namespace quillane::cli
