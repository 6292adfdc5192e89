#include "detail_region.h"

#include <algorithm>
#include <vector>

namespace quillane::cli {
namespace {

std::uint32_t energyAt(std::uint8_t value) {
    const std::int32_t d = std::int32_t{value} - 128;
    return static_cast<std::uint32_t>(d * d);
}

// Where a region of `size` may start along `length`: every step, the far
// edge and the centre, in increasing order.
std::vector<std::uint32_t> startPositions(std::uint32_t length, std::uint32_t size) {
    const std::uint32_t last = length - size;
    std::vector<std::uint32_t> starts;
    for (std::uint64_t p = 0; p < last; p += kRegionSearchStep) starts.push_back(static_cast<std::uint32_t>(p));
    starts.push_back(last / 2);
    starts.push_back(last);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

std::uint64_t distance(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : b - a; }

}  // namespace

CropRegion mostDetailedRegion(const GrayImage& detail, std::uint32_t width, std::uint32_t height) {
    const std::vector<std::uint32_t> xs = startPositions(detail.width, width), ys = startPositions(detail.height, height);
    const std::uint32_t centreX = (detail.width - width) / 2, centreY = (detail.height - height) / 2;
    // Column sums over the rows of the region, slid down one row at a time,
    // then a running sum along them: every pixel is visited twice, whatever
    // the number of candidates. Each pixel adds at most 2^14, so no sum
    // over a frame that fits in memory overflows.
    std::vector<std::uint64_t> columns(detail.width, 0), prefix(std::size_t{detail.width} + 1, 0);
    CropRegion best{width, height, centreX, centreY};
    std::uint64_t bestEnergy = 0, bestDistance = UINT64_MAX;
    std::uint32_t top = 0;  // rows [top, top + height) are in the column sums
    for (std::uint32_t row = 0; row < height; ++row)
        for (std::uint32_t x = 0; x < detail.width; ++x) columns[x] += energyAt(detail.at(x, row));
    for (const std::uint32_t y : ys) {
        for (; top < y; ++top)
            for (std::uint32_t x = 0; x < detail.width; ++x)
                columns[x] = columns[x] - energyAt(detail.at(x, top)) + energyAt(detail.at(x, top + height));
        for (std::uint32_t x = 0; x < detail.width; ++x) prefix[x + 1] = prefix[x] + columns[x];
        for (const std::uint32_t x : xs) {
            const std::uint64_t energy = prefix[x + width] - prefix[x];
            const std::uint64_t fromCentre = distance(x, centreX) + distance(y, centreY);
            if (energy > bestEnergy || (energy == bestEnergy && fromCentre < bestDistance)) {
                best = CropRegion{width, height, x, y};
                bestEnergy = energy;
                bestDistance = fromCentre;
            }
        }
    }
    return best;
}

}  // namespace quillane::cli
