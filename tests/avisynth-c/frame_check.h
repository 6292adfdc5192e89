#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "filter_settings.h"
#include "host_session.h"

namespace quillane::test {

struct ClipShape {
    int width, height;
    bool packed;  // YUY2; otherwise planar, Y8 having no chroma
};

// Compares frame n of the filter's output with the reference filter applied
// to source frame n: the shown luma on pixels 0..8n-1, every other byte of
// every plane as the source made it, and the source's frame property.
// Returns "" when all match, else the first difference.
std::string checkFrame(const AvsApi& api, AVS_ScriptEnvironment* env, const AVS_VideoFrame* frame,
                       const ClipShape& shape, int n, const FilterSettings& settings);

}  // namespace quillane::test

namespace quillane::test {

// Luma of `bits` bits, 8 to 16, one value a sample in rows of `width`, as the
// filter leaves it: through the 8-bit reference or the deep one.
std::vector<std::uint16_t> cleanedLuma(std::vector<std::uint16_t> luma, int width, int height, int bits,
                                       const FilterSettings& settings);

// Compares frame n of a planar output of `bits` bits with `luma` (one value
// a sample), every chroma sample with the source's (patternSample) and, when
// `withProperty`, the source's frame property. "" when all match, else the
// first difference.
std::string checkPlanarFrame(const AvsApi& api, AVS_ScriptEnvironment* env, const AVS_VideoFrame* frame, int width,
                             int height, int bits, int n, const std::vector<std::uint16_t>& luma, bool withProperty);

// Frame n of a planar clip of `bits` bits against the reference applied to
// source frame n, as checkFrame does for 8-bit clips.
std::string checkDeepFrame(const AvsApi& api, AVS_ScriptEnvironment* env, const AVS_VideoFrame* frame, int width,
                           int height, int bits, int n, const FilterSettings& settings);

}  // namespace quillane::test
