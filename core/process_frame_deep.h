#pragma once

// The row pass over frames of luma deeper than 8 bits; processFrame's part.

#include "filter_settings.h"
#include "frame_view.h"
#include "row_functions.h"
#include "row_scratch.h"

namespace quillane {

// A Planar16 frame of at least one block, with scratch made for its width
// with RowScratch::kDeepSampleBytes.
void cleanDeepFrame(const FrameView& frame, const FilterSettings& settings, const DeepRows& rows,
                    RowScratch& scratch);

}  // namespace quillane
