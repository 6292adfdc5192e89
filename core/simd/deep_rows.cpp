/*
 * Scales the 8-bit threshold and the output range to a frame's depth.
 */
#include "deep_rows.h"

namespace quillane {

DeepLevels deepLevels(int32_t threshold4, int32_t strength, uint32_t depth) {
    // Depths are held to 8..16; depth 10 gives shift 2, largest 1023, midGrey 512.
    const int shift = depth < 8 ? 0 : (depth > 16 ? 8 : static_cast<int>(depth) - 8);
    return DeepLevels{threshold4 * (int32_t{1} << shift), strength, (int32_t{1} << (shift + 8)) - 1,
                      int32_t{1} << (shift + 7)};
}

}  // namespace quillane
