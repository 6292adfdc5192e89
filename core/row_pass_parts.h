#pragma once

#include "frame_view.h"
#include "row_functions.h"

// What the row passes of every depth share: which row functions the
// settings pick, and where a frame's rows lie.

namespace quillane {

// The stage the frame shows, as an index of the row tables.
inline int shownIndex(int32_t debug) {
    return debug >= 1 && debug <= 5 ? debug - 1 : static_cast<int>(ShownStage::Output);
}

// 0 binomial, 1 box, any other type the cross.
inline int smoothingIndex(int32_t type) { return type == 0 || type == 1 ? type : 2; }

// Row y of the picture the luma is read from, and of the frame written.
inline const uint8_t* sourceRow(const FrameView& frame, int64_t y) {
    return (frame.readPtr != nullptr ? frame.readPtr : frame.writePtr) + static_cast<ptrdiff_t>(y) * frame.pitch;
}
inline uint8_t* frameRow(const FrameView& frame, int64_t y) {
    return frame.writePtr + static_cast<ptrdiff_t>(y) * frame.pitch;
}

}  // namespace quillane
