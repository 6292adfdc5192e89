#pragma once

#include "row_functions.h"

namespace quillane {

// The stage the frame shows, as an index of the row tables.
inline int shownIndex(int32_t debug) {
    return debug >= 1 && debug <= 5 ? debug - 1 : static_cast<int>(ShownStage::Output);
}

// 0 binomial, 1 box, any other type the cross.
inline int smoothingIndex(int32_t type) { return type == 0 || type == 1 ? type : 2; }

}  // namespace quillane
