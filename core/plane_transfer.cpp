/*
 * Moves luma between a frame and a LumaPlane through the packed row functions. loadLuma fills rows
 * through writeRows, and storeLuma writes back only the data blocks.
 */
#include "plane_transfer.h"

#include "fixed_width.h"

#include "stage_rows.h"

namespace quillane {

void loadLuma(const FrameView& frame, const LumaPlane& lumaPlane, const Kernels& kernels) {
    const size_t samples = detail::dataSamples(lumaPlane);
    detail::writeRows(lumaPlane, [&](int64_t y, int16_t* row) {
        const uint8_t* src = frameRow(frame, y);
        kernels.packed.load(src, row, samples);
        // Example: width 5 gives no data block, yet pixel 0 still fills both guard blocks, so
        // stages reading the guards see real luma.
        if (samples == 0 && frame.width > 0) {
            // No data block: both guard blocks (the right one starts at column 0) take pixel 0.
            for (ptrdiff_t i = -static_cast<ptrdiff_t>(kBlockSamples); i < ptrdiff_t{kBlockSamples}; ++i)
                row[i] = src[0];
        }
    });
}

void storeLuma(const LumaPlane& plane, const FrameView& frame, StoreEncoding encoding, const Kernels& kernels) {
    const size_t samples = detail::dataSamples(plane);
    // A frame narrower than 8 pixels keeps its luma unchanged.
    if (samples == 0) return;
    // Only rows 0 to height - 1 are stored, so the guard rows never reach the frame.
    for (int64_t y = 0; y < int64_t{plane.height}; ++y)
        kernels.packed.store(rowData(plane, y), frameRow(frame, y), samples, encoding);
}

}  // namespace quillane
