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

}  // namespace quillane::vstest
