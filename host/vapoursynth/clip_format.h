#pragma once

#include "refusal_text.h"
#include "vapoursynth_api.h"

namespace quillane {

// Planes whose first one is 8-bit luma: GRAY8 and YUV of any subsampling.
bool hasEightBitLuma(const vsapi::VideoFormat& format);

// Writes the refusal of a clip the filter does not take and returns true:
// a format or size that varies from frame to frame, or any format but 8-bit
// GRAY or YUV. The line names what the clip is and the conversion to use,
// with the host's names of formats.
bool refuseClip(const vsapi::VideoInfo& info, const vsapi::Api& api, vsapi::Core* core, RefusalText& refusal);

}  // namespace quillane
