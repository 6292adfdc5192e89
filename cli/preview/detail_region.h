#pragma once

#include <cstdint>

#include "gray_image.h"
#include "options.h"

namespace quillane::cli {

// Region corners are tried every kRegionSearchStep pixels, and at the far
// edges and the centre of the frame.
inline constexpr std::uint32_t kRegionSearchStep = 8;

// The width x height region of `detail` (a detail view, detail + 128, no
// smaller than that) with the largest energy, the sum of the squared
// distances from 128; of equal ones, the one nearest the centre, so a flat
// frame shows its middle.
CropRegion mostDetailedRegion(const GrayImage& detail, std::uint32_t width, std::uint32_t height);

}  // namespace quillane::cli
