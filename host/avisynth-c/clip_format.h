#pragma once

#include "frame_view.h"
#include "message_text.h"

namespace quillane::avsc {

// How a clip's frames keep the luma the filter cleans.
struct LumaFormat {
    FrameLayout layout = FrameLayout::Planar;
    uint32_t bitDepth = 8;  // bits per luma sample, 8 to 16
};

// YUY2 packed; an 8-bit luma plane (Y8 and 8-bit planar YUV of any
// subsampling, without alpha); or a plane of 10 to 16 bits in 16-bit
// samples (Y10..Y16, planar YUV P10..P16). False for every other pixel type.
bool lumaFormatOf(int pixelType, LumaFormat& format);

// The plane selector of the plane accessors for that layout.
int lumaPlaneSelector(FrameLayout layout);

// The refusal of a clip whose pixel type has no layout: what it is, what the
// filter takes and the conversion that makes it acceptable, one sentence.
void describeRefusal(int pixelType, MessageText& text);

}  // namespace quillane::avsc
