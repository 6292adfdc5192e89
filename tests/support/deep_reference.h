#pragma once

// The filter for luma of 8 to 16 bits computed one pixel at a time in plain
// 64-bit integers, from its definition on exact integers: the oracle the
// deep paths of the core are compared with. Independent of the core and of
// the 8-bit reference (reference_filter.h), which model the 16-bit lanes.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quillane::deep_reference {

// floor(a / b) for b > 0.
std::int64_t floorDiv(std::int64_t a, std::int64_t b);

// The three roundings of the smoothing, of a kernel's sum.
std::int64_t binomialOfSum(std::int64_t sum);   // floor(sum / 16)
std::int64_t boxOfSum(std::int64_t sum);        // floor((sum + 4) / 9)
std::int64_t crossOfSum(std::int64_t trimmed);  // floor((trimmed + 1) / 3)
// floor((42 (t + 2 sign t) + floor(t / 2) + floor(t / 8)) / 32).
std::int64_t refinedOfSum(std::int64_t trimmed);

struct Settings {
    int strength = 11, threshold4 = 4, type = 0, debug = 0;
    int depth = 10;
};

// The luma of a frame, width x height samples of `depth` bits, replaced in
// place by the output or the view settings.debug selects; pixels past the
// last block of eight keep their luma.
void filterLuma(std::vector<std::int64_t>& luma, int width, int height, const Settings& settings);

// The same on a plane of 16-bit little-endian samples, rows `pitch` bytes apart.
void filterPlane16(std::uint8_t* plane, std::ptrdiff_t pitch, int width, int height, const Settings& settings);

}  // namespace quillane::deep_reference
