#pragma once

// The row functions of one instruction set, in a table the row pass picks
// from (instruction_sets.h has one for each).

#include "deep_rows.h"
#include "fixed_width.h"

namespace quillane {

// The stage whose result the frame shows: debug views 1 to 5, then the output.
enum class ShownStage { Smoothed, Detail, Refined, Cored, Scaled, Output };

// A frame row that a refinement pass loads into the luma scratch on the way,
// its loads and stores riding along the arithmetic instead of a pass of
// their own.
struct LumaAhead {
    const uint8_t* frameRow = nullptr;  // null: nothing to load
    int16_t* luma = nullptr;
};

struct RowFunctions {
    using LoadLuma = void (*)(const uint8_t* frameRow, int16_t* luma, size_t samples);
    using SmoothToDetail = void (*)(const int16_t* up, const int16_t* centre, const int16_t* down,
                                    int16_t* smoothed, int16_t* detail, uint8_t* frameRow, size_t samples);
    // comingRow: the next frame row to be loaded after this pass, fetched
    // into the caches meanwhile (only read by prefetches, so any row of the
    // frame will do).
    using DetailToFrame = void (*)(const int16_t* up, const int16_t* centre, const int16_t* down,
                                   const int16_t* smoothed, uint8_t* frameRow, const LumaAhead& ahead,
                                   const uint8_t* comingRow, size_t samples, int16_t threshold, int16_t strength);

    static constexpr int kShownStages = 6;

    // The row functions that touch a frame, for one way of keeping luma in it,
    // indexed by the stage the frame shows.
    struct FrameRows {
        LoadLuma loadLuma;
        // Whether detailToFrame loads the row ahead (LumaAhead) rather than
        // loadLuma in a pass of its own: measured per path and layout.
        bool refinementLoadsAhead;
        // [binomial, box, cross][shown]: the smoothed and detail rows from three
        // luma rows, shown in the frame where Shown is either.
        SmoothToDetail smoothToDetail[3][kShownStages];
        // Null where the frame shows the smoothed luma or the detail.
        DetailToFrame detailToFrame[kShownStages];
    };

    FrameRows packed;  // YUY2: the Y bytes at even offsets
    FrameRows planar;  // 8-bit luma planes: one byte per sample
    DeepRows deep;     // luma planes of 9 to 16 bits in 16-bit samples
};
static_assert(DeepRows::kShownStages == RowFunctions::kShownStages);

}  // namespace quillane
