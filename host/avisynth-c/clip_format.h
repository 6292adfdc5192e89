#pragma once

#include "frame_view.h"
#include "message_text.h"

namespace quillane::avsc {

// How a clip's frames keep the luma the filter cleans: YUY2 packed, or an
// 8-bit luma plane (Y8 and 8-bit planar YUV of any subsampling, without
// alpha). False for every other pixel type.
bool lumaLayoutOf(int pixelType, FrameLayout& layout);

// The plane selector of the plane accessors for that layout.
int lumaPlaneSelector(FrameLayout layout);

// The refusal of a clip whose pixel type has no layout: what it is, what the
// filter takes and the conversion that makes it acceptable, one sentence.
void describeRefusal(int pixelType, MessageText& text);

}  // namespace quillane::avsc
