#pragma once

#include "filter_settings.h"
#include "frame_view.h"
#include "row_functions.h"
#include "row_scratch.h"

namespace quillane {

// Cleans the luma of one frame, in place or from frame.readPtr, or writes
// the view settings.debug (1..5) selects, with the table `rowFunctions` and
// scratch made for the frame's width (with RowScratch::kDeepSampleBytes for a
// Planar16 frame, which is otherwise left as it is). The settings must have
// passed settingsError. Allocates nothing and cannot fail; one scratch serves
// one frame at a time.
void processFrame(const FrameView& frame, const FilterSettings& settings, const RowFunctions& rowFunctions,
                  RowScratch& scratch);

}  // namespace quillane
