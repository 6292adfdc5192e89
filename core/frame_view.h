#pragma once

#include "fixed_width.h"

namespace quillane {

// Where a frame row keeps its luma.
enum class FrameLayout {
    PackedYuy2,  // Y0 U Y1 V per pixel pair: luma in the even bytes
    Planar,      // an 8-bit luma plane: one byte per sample
};

// A writable frame as the core sees it: `height` rows `pitch` bytes apart.
// Width and height come from the clip, not from the frame buffer.
struct FrameView {
    uint8_t* writePtr = nullptr;
    int32_t pitch = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    FrameLayout layout = FrameLayout::PackedYuy2;
};

}  // namespace quillane
