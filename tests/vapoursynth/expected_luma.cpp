/*
 * Computes the luma the filter should leave behind. At 8 bits it goes through the plain-int
 * reference over whole blocks of eight columns; at deeper depths it goes through the deep
 * reference on 64-bit samples. expectedSamples feeds it pattern frame n, and expectedLuma narrows
 * the 8-bit result to bytes.
 */
#include "expected_luma.h"

#include <utility>

#include "deep_reference.h"
#include "pattern_bytes.h"
#include "reference_filter.h"

namespace quillane::vstest {
namespace {

// The threshold is scaled in float and truncated: 1.0 gives 4 and 2.6 gives 10.
int threshold4Of(const Settings& s) { return static_cast<int>(static_cast<float>(s.threshold) * 4.0f); }

// Through the 8-bit reference: pixels past the last block of eight keep their luma.
void cleanEightBit(std::vector<std::uint16_t>& luma, int width, int height, const Settings& s) {
    // The same whole blocks of eight that filterPackedFrame processes. A width under 8 leaves the
    // luma as it came in.
    const int processed = width / 8 * 8;
    if (processed == 0) return;
    reference::Plane input(processed, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < processed; ++x) input.at(x, y) = luma[static_cast<std::size_t>(y) * width + x];
    const reference::Plane shown =
        reference::shownLuma(reference::runStages(input, static_cast<int>(s.strength), threshold4Of(s),
                                                  static_cast<int>(s.type)),
                             static_cast<int>(s.debug));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < processed; ++x)
            luma[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint16_t>(shown.at(x, y));
}

}  // namespace

std::vector<std::uint16_t> cleanedSamples(std::vector<std::uint16_t> luma, int width, int height, int bits,
                                          const Settings& s) {
    if (bits == 8) {
        cleanEightBit(luma, width, height, s);
        return luma;
    }
    // The deep reference works on 64-bit values, and its result is narrowed back to 16 bits per
    // sample.
    std::vector<std::int64_t> wide(luma.begin(), luma.end());
    deep_reference::filterLuma(wide, width, height,
                               {static_cast<int>(s.strength), threshold4Of(s), static_cast<int>(s.type),
                                static_cast<int>(s.debug), bits});
    return std::vector<std::uint16_t>(wide.begin(), wide.end());
}

std::vector<std::uint16_t> expectedSamples(int n, int width, int height, int bits, const Settings& s) {
    std::vector<std::uint16_t> luma(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) luma[static_cast<std::size_t>(y) * width + x] = patternSample(n, 0, x, y, bits);
    return cleanedSamples(std::move(luma), width, height, bits, s);
}

std::vector<std::uint8_t> expectedLuma(int n, int width, int height, const Settings& s) {
    const std::vector<std::uint16_t> luma = expectedSamples(n, width, height, 8, s);
    // At 8 bits every cleaned value is a byte, so nothing is lost in the narrowing.
    return std::vector<std::uint8_t>(luma.begin(), luma.end());
}

}  // namespace quillane::vstest
