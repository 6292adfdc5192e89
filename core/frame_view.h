#pragma once

#include "fixed_width.h"

namespace quillane {

// A writable packed YUY2 frame (Y0 U Y1 V per pixel pair) as the core sees it.
// Width and height come from the clip, not from the frame buffer.
struct FrameView {
    uint8_t* writePtr = nullptr;
    int32_t pitch = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

// An 8-bit luma plane, one byte per sample: the Y plane of planar video.
struct PlanarLumaView {
    uint8_t* data = nullptr;
    int32_t pitch = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

inline uint8_t* frameRow(const FrameView& frame, int64_t y) {
    return frame.writePtr + static_cast<ptrdiff_t>(y) * frame.pitch;
}

}  // namespace quillane
