#include "frame_cleaner.h"

#include <limits>

#include "file_io.h"
#include "process_frame.h"

namespace quillane::cli {

FrameCleaner::FrameCleaner(const StreamFormat& format, const FilterSettings& settings, const RowFunctions& rowFunctions)
    : width_(format.width),
      height_(format.height),
      layout_(format.layout),
      settings_(settings),
      rowFunctions_(rowFunctions) {
    if (!scratch_.create(width_)) throw RunError{"out of memory for the working rows"};
}

void FrameCleaner::clean(std::uint8_t* frame, const std::uint8_t* source) {
    const std::uint32_t rowBytes = layout_ == LumaLayout::Planar ? width_ : width_ * 2;
    processFrame(FrameView{frame, static_cast<std::int32_t>(rowBytes), width_, height_, layout_, source}, settings_,
                 rowFunctions_, scratch_);
}

std::size_t FrameCleaner::workingBytes(const StreamFormat& format) {
    std::size_t bytes = 0;
    return RowScratch::bytesFor(format.width, bytes) ? bytes : std::numeric_limits<std::size_t>::max();
}

}  // namespace quillane::cli
