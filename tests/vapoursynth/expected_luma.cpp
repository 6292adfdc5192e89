#include "expected_luma.h"

#include "pattern_bytes.h"
#include "reference_filter.h"

namespace quillane::vstest {

std::vector<std::uint8_t> expectedLuma(int n, int width, int height, const Settings& s) {
    std::vector<std::uint8_t> luma(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) luma[static_cast<std::size_t>(y) * width + x] = patternByte(n, 0, x, y);
    const int processed = width / 8 * 8;
    if (processed == 0) return luma;
    reference::Plane input(processed, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < processed; ++x) input.at(x, y) = luma[static_cast<std::size_t>(y) * width + x];
    const int threshold4 = static_cast<int>(static_cast<float>(s.threshold) * 4.0f);
    const reference::Plane shown =
        reference::shownLuma(reference::runStages(input, static_cast<int>(s.strength), threshold4,
                                                  static_cast<int>(s.type)),
                             static_cast<int>(s.debug));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < processed; ++x)
            luma[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>(shown.at(x, y));
    return luma;
}

}  // namespace quillane::vstest
