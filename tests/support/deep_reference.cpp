/*
 * Computes the luma filter one sample at a time on 64-bit integers. filterLuma builds whole-image
 * signals in sequence: the input, its smoothing by the chosen kernel, the difference left after
 * smoothing, that difference refined through a trimmed cross, then cored by the threshold and
 * scaled by strength. It writes either the smoothing plus the scaled signal or one debug view.
 * Reads past a border take the nearest sample. filterPlane16 unpacks little-endian samples into
 * this form and packs the result back.
 */
#include "deep_reference.h"

#include <algorithm>
#include <functional>

namespace quillane::deep_reference {

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    // Integer division truncates toward zero, so a quotient that overshoots is lowered by one:
    // floorDiv(-7, 2) has q = -3, and -6 > -7, so the result is -4.
    return q * b > a ? q - 1 : q;
}

std::int64_t binomialOfSum(std::int64_t sum) { return floorDiv(sum, 16); }
// Adding 4 rounds to the nearest value: a sum of 13 gives 17 / 9 = 1.
std::int64_t boxOfSum(std::int64_t sum) { return floorDiv(sum + 4, 9); }
std::int64_t crossOfSum(std::int64_t trimmed) { return floorDiv(trimmed + 1, 3); }

std::int64_t refinedOfSum(std::int64_t t) {
    const std::int64_t sign = t > 0 ? 1 : (t < 0 ? -1 : 0);
    // t = 5 gives floor((42 * 7 + 2 + 0) / 32) = 9, while t = -5 gives floor((-294 - 3 - 1) / 32)
    // = -10, so the result is not symmetric in sign.
    return floorDiv(42 * (t + 2 * sign) + floorDiv(t, 2) + floorDiv(t, 8), 32);
}

namespace {

using Grid = std::vector<std::int64_t>;
using SampleAt = std::function<std::int64_t(int x, int y)>;

// A w x h signal whose reads outside take the nearest sample.
struct Signal {
    int w, h;
    Grid v;
    std::int64_t at(int x, int y) const { return v[static_cast<std::size_t>(y) * w + x]; }
    // Clamping each coordinate repeats the edge rows and columns, so a read one step past the
    // border returns the border sample.
    std::int64_t near(int x, int y) const { return at(std::clamp(x, 0, w - 1), std::clamp(y, 0, h - 1)); }
};

Signal made(int w, int h, const SampleAt& f) {
    Signal s{w, h, Grid(static_cast<std::size_t>(w) * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s.v[static_cast<std::size_t>(y) * w + x] = f(x, y);
    return s;
}

// The centre, left, right, up and down samples less their largest and smallest.
std::int64_t trimmedCross(const Signal& s, int x, int y) {
    // The centre uses at() because it is always inside; on a one-column grid the left and right
    // reads both return the centre.
    const std::int64_t five[] = {s.at(x, y), s.near(x - 1, y), s.near(x + 1, y), s.near(x, y - 1), s.near(x, y + 1)};
    std::int64_t sum = 0;
    for (std::int64_t v : five) sum += v;
    // Drops exactly one largest and one smallest even when values repeat: {5, 5, 5, 1, 9} sums to
    // 25, less 9 and 1, giving 15.
    return sum - *std::max_element(std::begin(five), std::end(five)) -
           *std::min_element(std::begin(five), std::end(five));
}

// The nine weights of a 3x3 kernel, each the product of a row and a column weight.
std::int64_t weighted3x3(const Signal& s, int x, int y, int centreWeight) {
    std::int64_t sum = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            sum += (dx == 0 ? centreWeight : 1) * (dy == 0 ? centreWeight : 1) * s.near(x + dx, y + dy);
    return sum;
}

// Lands in [0, m) even for negative v: modulo(-3, 1024) gives 1021.
std::int64_t modulo(std::int64_t v, std::int64_t m) { return v - floorDiv(v, m) * m; }

}  // namespace

void filterLuma(std::vector<std::int64_t>& luma, int width, int height, const Settings& st) {
    // Only whole blocks of eight columns are filtered, and every signal is built on that width, so
    // border reads clamp at column w - 1. A width of 13 filters 8 columns, and a width under 8
    // leaves luma unchanged.
    const int w = width / 8 * 8;
    if (w == 0) return;
    const Signal p = made(w, height, [&](int x, int y) { return luma[static_cast<std::size_t>(y) * width + x]; });
    const Signal s = made(w, height, [&](int x, int y) {
        if (st.type == 0) return binomialOfSum(weighted3x3(p, x, y, 2));
        if (st.type == 1) return boxOfSum(weighted3x3(p, x, y, 1));
        return crossOfSum(trimmedCross(p, x, y));
    });
    const Signal d = made(w, height, [&](int x, int y) { return p.at(x, y) - s.at(x, y); });
    const Signal r = made(w, height, [&](int x, int y) { return refinedOfSum(trimmedCross(d, x, y)); });
    // threshold4 is on the 8-bit scale and shifted up to the sample depth: 4 at depth 10 gives 16.
    const std::int64_t threshold = std::int64_t{st.threshold4} << (st.depth - 8);
    const Signal cored = made(w, height, [&](int x, int y) {
        const std::int64_t v = r.at(x, y);
        // A value whose magnitude equals the threshold is dropped as well.
        return (v < 0 ? -v : v) > threshold ? v : 0;
    });
    // Strength is in 32nds: strength 11 turns a cored 64 into floor(704 / 32) = 22.
    const Signal scaled = made(w, height, [&](int x, int y) { return floorDiv(cored.at(x, y) * st.strength, 32); });
    const std::int64_t top = (std::int64_t{1} << st.depth) - 1, mid = std::int64_t{1} << (st.depth - 1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < w; ++x) {
            std::int64_t out = 0;
            switch (st.debug) {
                // Debug views wrap into the sample range instead of clamping. Views 2 to 5 shift
                // signed values up by mid, and views 3 and 4 are quartered first.
                case 1: out = modulo(s.at(x, y), top + 1); break;
                case 2: out = modulo(d.at(x, y) + mid, top + 1); break;
                case 3: out = modulo(floorDiv(r.at(x, y), 4) + mid, top + 1); break;
                case 4: out = modulo(floorDiv(cored.at(x, y), 4) + mid, top + 1); break;
                case 5: out = modulo(scaled.at(x, y) + mid, top + 1); break;
                // The normal output clamps to [0, top], which is 0 to 1023 at depth 10.
                default: out = std::clamp<std::int64_t>(s.at(x, y) + scaled.at(x, y), 0, top);
            }
            luma[static_cast<std::size_t>(y) * width + x] = out;
        }
}

void filterPlane16(std::uint8_t* plane, std::ptrdiff_t pitch, int width, int height, const Settings& settings) {
    auto sample = [&](int x, int y) { return plane + y * pitch + 2 * x; };
    std::vector<std::int64_t> luma(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            luma[static_cast<std::size_t>(y) * width + x] = sample(x, y)[0] | sample(x, y)[1] << 8;
    // Full width is passed; columns past the last block of eight come back as they were read, so
    // writing every sample back leaves them unchanged.
    filterLuma(luma, width, height, settings);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::int64_t v = luma[static_cast<std::size_t>(y) * width + x];
            sample(x, y)[0] = static_cast<std::uint8_t>(v & 0xFF);
            // Every branch of filterLuma yields a value in [0, top], so two bytes hold it at
            // depths up to 16.
            sample(x, y)[1] = static_cast<std::uint8_t>(v >> 8 & 0xFF);
        }
}

}  // namespace quillane::deep_reference
