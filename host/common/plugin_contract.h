#pragma once

// What the plugin promises a script beyond the filter itself: its refusals,
// in the order it gives them, and the clip sizes it takes on.

#include "cpu_features.h"
#include "fixed_width.h"

namespace quillane {

inline constexpr const char* kMessageNotYuy2 = "Quillane: Requires YUY2 input";
inline constexpr const char* kMessageProcessor = "QUILLANE:this machine do not support SSE2/3/4.";
// A format for ThrowError: the clip's width and height as unsigned numbers.
inline constexpr const char* kMessageNoMemory = "QUILLANE:not enough memory for a %ux%u clip.";

// SSE2 (EDX bit 26), SSE3 (ECX bit 0) and SSE4.1 (ECX bit 19).
constexpr bool meetsFilterRequirement(const CpuIdLeaf1& leaf) {
    return (leaf.edx >> 26 & 1u) && (leaf.ecx & 1u) && (leaf.ecx >> 19 & 1u);
}

// Whether a clip of this size is taken on: its frame as four planes of
// 16-bit samples, each with a guard block at both ends of every row, a guard
// row above and below and 16 bytes to align it, must fit in one object
// (PTRDIFF_MAX bytes), counted in size_t. The filter needs far less than
// that, but the rule keeps the refusal of absurd sizes the same on every
// machine, whatever an allocation would do.
bool admitsClipSize(uint32_t width, uint32_t height);

// After the size: the first refusal of the processor, strength, threshold and
// type, in that order, or nullptr when the filter can be made.
const char* creationRefusal(const CpuIdLeaf1& cpu, int32_t strength, float threshold, int32_t type);

}  // namespace quillane
