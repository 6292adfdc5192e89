#pragma once

#include "fixed_width.h"

namespace quillane {

// Where a frame row keeps its luma.
enum class FrameLayout {
    PackedYuy2,  // Y0 U Y1 V per pixel pair: luma in the even bytes
    Planar,      // an 8-bit luma plane: one byte per sample
    Planar16,    // a luma plane of 16-bit little-endian samples, bitDepth of them significant
};

// A writable frame as the core sees it: `height` rows `pitch` bytes apart.
// Width and height come from the clip, not from the frame buffer.
//
// The luma is read from the frame itself, or from readPtr when it is set:
// rows of the same layout and pitch, which the core leaves as they are. It
// then writes every luma sample of the frame and leaves its other bytes
// (packed chroma) alone, so a frame that did not hold the picture need not
// have the luma copied in first.
struct FrameView {
    uint8_t* writePtr = nullptr;
    int32_t pitch = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    FrameLayout layout = FrameLayout::PackedYuy2;
    const uint8_t* readPtr = nullptr;
    // Planar16 only: the luma's bits per sample, 8 to 16. It sets the output's
    // range, the threshold's scale and the views' mid-grey.
    uint32_t bitDepth = 8;
};

}  // namespace quillane
