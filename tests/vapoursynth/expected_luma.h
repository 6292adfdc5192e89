#pragma once

#include <cstdint>
#include <vector>

namespace quillane::vstest {

struct Settings {
    long long strength = 11;
    double threshold = 1.0;
    long long type = 0;
    long long debug = 0;
};

// The luma of pattern frame n after the filter, from the test-side reference:
// rows of `width` bytes.
std::vector<std::uint8_t> expectedLuma(int n, int width, int height, const Settings& settings);

// Luma of `bits` bits, 8 to 16, one value a sample in rows of `width`, as
// the filter leaves it: through the reference at 8 bits, through the deep
// reference above.
std::vector<std::uint16_t> cleanedSamples(std::vector<std::uint16_t> luma, int width, int height, int bits,
                                          const Settings& settings);

// The same at any depth of 8 to 16 bits, one value a sample: through the
// reference above at 8 bits, through the deep reference above.
std::vector<std::uint16_t> expectedSamples(int n, int width, int height, int bits, const Settings& settings);

}  // namespace quillane::vstest
