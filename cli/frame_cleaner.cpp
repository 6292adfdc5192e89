#include "frame_cleaner.h"

#include <limits>

#include "file_io.h"
#include "process_frame.h"

namespace quillane::cli {
namespace {

// Deeper luma keeps its rows in wider samples.
std::size_t scratchSampleBytes(const StreamFormat& format) {
    return format.layout == LumaLayout::Planar16 ? RowScratch::kDeepSampleBytes : sizeof(std::int16_t);
}

}  // namespace

FrameCleaner::FrameCleaner(const StreamFormat& format, const FilterSettings& settings, const RowFunctions& rowFunctions)
    : width_(format.width),
      height_(format.height),
      bitDepth_(format.bitDepth),
      layout_(format.layout),
      settings_(settings),
      rowFunctions_(rowFunctions) {
    if (!scratch_.create(width_, scratchSampleBytes(format))) throw RunError{"out of memory for the working rows"};
}

void FrameCleaner::clean(std::uint8_t* frame, const std::uint8_t* source) {
    const std::uint32_t rowBytes = layout_ == LumaLayout::Planar ? width_ : width_ * 2;
    FrameView view{frame, static_cast<std::int32_t>(rowBytes), width_, height_, layout_, source};
    view.bitDepth = bitDepth_;
    processFrame(view, settings_, rowFunctions_, scratch_);
}

std::size_t FrameCleaner::workingBytes(const StreamFormat& format) {
    std::size_t bytes = 0;
    return RowScratch::bytesFor(format.width, bytes, scratchSampleBytes(format)) ? bytes
                                                                                 : std::numeric_limits<std::size_t>::max();
}

}  // namespace quillane::cli
