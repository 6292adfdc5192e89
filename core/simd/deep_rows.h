#pragma once

// The row functions for luma deeper than 8 bits: 16-bit little-endian frame
// samples, every stage on exact integers in 32-bit lanes (nothing wraps or
// saturates there, even at 16 bits: |refined * strength| < 2^26).

#include "fixed_width.h"

namespace quillane {

// What a frame's depth and the settings make of the lane constants.
struct DeepLevels {
    int32_t threshold;  // threshold4 * 2^(depth - 8): the threshold keeps its 8-bit units
    int32_t strength;
    int32_t largest;    // 2^depth - 1: the output's top, and the views' modulus less one
    int32_t midGrey;    // 2^(depth - 1): where the views put zero
};

// Meaningful for depths 8 to 16 and settings that passed settingsError.
DeepLevels deepLevels(int32_t threshold4, int32_t strength, uint32_t depth);

struct DeepRows {
    static constexpr int kShownStages = 6;  // as RowFunctions::kShownStages

    using LoadLuma = void (*)(const uint8_t* frameRow, int32_t* luma, size_t samples);
    using SmoothToDetail = void (*)(const int32_t* up, const int32_t* centre, const int32_t* down, int32_t* smoothed,
                                    int32_t* detail, uint8_t* frameRow, size_t samples, const DeepLevels& levels);
    // smoothed: written only where the frame shows it; the output takes the
    // smoothed luma as the luma less the detail instead, one row fewer to
    // write and to keep in the caches. comingRow: a frame row that a later
    // pass loads, fetched meanwhile.
    using DetailToFrame = void (*)(const int32_t* up, const int32_t* centre, const int32_t* down,
                                   const int32_t* luma, uint8_t* frameRow, const uint8_t* comingRow,
                                   size_t samples, const DeepLevels& levels);

    LoadLuma loadLuma;
    // [binomial, box, cross][shown], as in RowFunctions::FrameRows.
    SmoothToDetail smoothToDetail[3][kShownStages];
    // Null where the frame shows the smoothed luma or the detail.
    DetailToFrame detailToFrame[kShownStages];
};

}  // namespace quillane
