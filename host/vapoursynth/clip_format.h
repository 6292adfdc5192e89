#pragma once

#include "frame_view.h"
#include "message_text.h"
#include "vapoursynth_api.h"

namespace quillane {

// Planes whose first one is integer luma of 8 to 16 bits: GRAY and YUV of
// any subsampling, one byte a sample at 8 bits and two above.
bool hasIntegerLuma(const vsapi::VideoFormat& format);

// How the core sees that luma: an 8-bit plane, or 16-bit samples with their depth.
FrameLayout lumaLayoutOf(const vsapi::VideoFormat& format);

// Writes the refusal of a clip the filter does not take and returns true:
// a format or size that varies from frame to frame, or any format but
// integer GRAY or YUV of 8 to 16 bits. The line names what the clip is and the conversion to use,
// with the host's names of formats.
bool refuseClip(const vsapi::VideoInfo& info, const vsapi::Api& api, vsapi::Core* core, MessageText& refusal);

}  // namespace quillane
