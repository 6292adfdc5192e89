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

// The order every row pass walks a frame in: row t is loaded at step t,
// smoothed and differenced at step t + 1 and refined into the frame at step
// t + 2, when the rows around it are ready and its luma is still in the ring.
// A pass that loads ahead has its refinement of row t load row t + 3, so it
// loads only the first three rows itself.
template <class Pass>
void walkRows(Pass& pass, int64_t height, bool refines, bool loadsAhead) {
    for (int64_t t = 0; t < height + 2; ++t) {
        if (t < height && !(loadsAhead && t >= 3)) pass.loadLuma(t);
        if (t >= 1 && t - 1 < height) pass.smoothToDetail(t - 1);
        if (refines && t >= 2) pass.detailToFrame(t - 2);
    }
}

}  // namespace quillane
