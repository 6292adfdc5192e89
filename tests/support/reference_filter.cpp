/*
 * Computes the filter on whole planes of ints, one stage at a time. runStages smooths the luma by
 * type, takes the detail as luma minus smoothed, refines it with the trimmed cross, cores it
 * against threshold4, scales it by strength and adds it back clamped to 0..255. The small helpers
 * copy the 16-bit lane rules (saturating adds, wrapping multiplies, flooring shifts) in plain int,
 * so each stage's result matches a lane bit for bit. shownLuma picks the output or one stage and
 * encodes it as a byte, and filterPackedFrame reads and writes the even bytes of a packed frame
 * around that chain.
 */
#include "reference_filter.h"

#include <algorithm>

namespace quillane::reference {

Plane::Plane(int width, int height, int fill)
    : width_(width), height_(height), samples_(static_cast<std::size_t>(width) * height, fill) {}

// Replicates the edge: x = -1 reads column 0 and x = width reads column width - 1. The plane must
// not be empty.
int Plane::nearest(int x, int y) const { return at(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)); }

int sat(int x) { return std::clamp(x, -32768, 32767); }

int wrap(int x) {
    // The double modulo keeps the remainder non-negative for negative x: 40000 gives -25536, and
    // -1 stays -1.
    const int low = (x % 65536 + 65536) % 65536;
    return low >= 32768 ? low - 65536 : low;
}

int asr(int x, int k) {
    const int d = 1 << k;
    // Rounds towards minus infinity, as an arithmetic shift does, where / would truncate: asr(-5,
    // 1) = -((5 + 1) / 2) = -3.
    return x >= 0 ? x / d : -((-x + d - 1) / d);
}

int lowByte(int x) { return (x % 256 + 256) % 256; }

int signApplied(int x, int k) { return x > 0 ? k : (x < 0 ? -k : 0); }

// Each partial sum saturates before the next add, so the order matters. With all five at 20000 the
// sum sticks at 32767, and the two subtractions give 12767 and then -7233.
int crossTrimmedSum(int c, int l, int r, int u, int d) {
    int s = sat(c + l);
    s = sat(s + r);
    s = sat(s + u);
    s = sat(s + d);
    const int largest = std::max({c, l, r, u, d});
    const int smallest = std::min({c, l, r, u, d});
    return sat(sat(s - largest) - smallest);
}

int thirdsScale(int t, int shift) {
    int v = sat(t + signApplied(t, 2));
    // The product wraps instead of saturating, as a low 16-bit multiply does.
    v = wrap(v * 42);
    v = sat(v + asr(t, 1));
    v = sat(v + asr(t, 3));
    // For t = 30 with shift 7: 32 * 42 = 1344, plus 15 is 1359, plus 3 is 1362, and 1362 >> 7 =
    // 10, which is t/3.
    return asr(v, shift);
}

int ninthsScale(int f) {
    int v = sat(f + signApplied(f, 5));
    v = wrap(v * 7);
    v = sat(v + asr(f, 4));
    v = sat(v + asr(f, 5));
    v = sat(v + asr(f, 6));
    // For f = 90: 95 * 7 = 665, plus 5, 2 and 1 is 673, and 673 >> 6 = 10, which is f/9.
    return asr(v, 6);
}

// The binomial weights total 16, so a flat plane of 100 sums to 1600 and gives 100.
int binomialNormalised(int sum) { return (sum % 65536 + 65536) % 65536 / 16; }

// The comparison is strict: a refined value of 4 or -4 against threshold4 4 becomes 0, and 5 is
// kept.
int cored(int refined, int threshold4) {
    // The magnitude as a 16-bit lane holds it: -32768 stays negative.
    return wrap(refined < 0 ? -refined : refined) > wrap(threshold4) ? refined : 0;
}

// The product wraps and is then floored by 32: 10 at strength 11 gives 110 and then 3, and -10
// gives -4.
int scaled(int coredSample, int strength) { return asr(wrap(coredSample * wrap(strength)), 5); }

int recombined(int smoothed, int scaledSample) { return std::clamp(sat(smoothed + scaledSample), 0, 255); }

int asIs(int s) { return lowByte(s); }
int plus128(int s) { return lowByte(s + 128); }
// A value of -1 encodes as 127. Values outside the byte range wrap: 200 gives 328, which encodes
// as 72.
int quarterPlus128(int s) { return lowByte(asr(s, 2) + 128); }

namespace {

// The plane whose sample (x, y) is f(x, y).
template <class F>
Plane eachSample(int width, int height, F f) {
    Plane out(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.at(x, y) = f(x, y);
    return out;
}

// The five samples around (x, y) in the order centre, left, right, up, down.
int crossAt(const Plane& p, int x, int y, int shift) {
    // Shift 7 gives roughly t/3 for smoothing, and shift 5 gives roughly 4t/3 for refining the
    // detail.
    return thirdsScale(crossTrimmedSum(p.at(x, y), p.nearest(x - 1, y), p.nearest(x + 1, y), p.nearest(x, y - 1),
                                       p.nearest(x, y + 1)),
                       shift);
}

// Weights (1, centre, 1) across the row, then down the column, every sum wrapping.
Plane separableSum(const Plane& luma, int centre) {
    // Centre 2 gives weights 1, 2, 1 on each axis, 16 in all. Centre 1 gives the 3x3 box, 9 in
    // all. The whole horizontal pass ends before the vertical one starts, so the vertical taps
    // read horizontal sums from clamped rows.
    const int w = luma.width(), h = luma.height();
    const Plane across = eachSample(w, h, [&](int x, int y) {
        return wrap(luma.nearest(x - 1, y) + centre * luma.at(x, y) + luma.nearest(x + 1, y));
    });
    return eachSample(w, h, [&](int x, int y) {
        return wrap(across.nearest(x, y - 1) + centre * across.at(x, y) + across.nearest(x, y + 1));
    });
}

}  // namespace

Plane smoothLuma(const Plane& luma, int type) {
    const int w = luma.width(), h = luma.height();
    if (type == 0) {
        const Plane sum = separableSum(luma, 2);
        return eachSample(w, h, [&](int x, int y) { return binomialNormalised(sum.at(x, y)); });
    }
    if (type == 1) {
        const Plane sum = separableSum(luma, 1);
        return eachSample(w, h, [&](int x, int y) { return ninthsScale(sum.at(x, y)); });
    }
    // Any type other than 0 or 1 takes the trimmed cross of the luma itself.
    return eachSample(w, h, [&](int x, int y) { return crossAt(luma, x, y, 7); });
}

Plane computeDetail(const Plane& luma, const Plane& smoothed) {
    return eachSample(luma.width(), luma.height(),
                      [&](int x, int y) { return wrap(luma.at(x, y) - smoothed.at(x, y)); });
}

Plane refineDetail(const Plane& detail) {
    return eachSample(detail.width(), detail.height(), [&](int x, int y) { return crossAt(detail, x, y, 5); });
}

Plane coreDetail(const Plane& refined, int threshold4) {
    return eachSample(refined.width(), refined.height(),
                      [&](int x, int y) { return cored(refined.at(x, y), threshold4); });
}

Plane scaleDetail(const Plane& coredPlane, int strength) {
    return eachSample(coredPlane.width(), coredPlane.height(),
                      [&](int x, int y) { return scaled(coredPlane.at(x, y), strength); });
}

Plane recombineLuma(const Plane& smoothed, const Plane& scaledPlane) {
    return eachSample(smoothed.width(), smoothed.height(),
                      [&](int x, int y) { return recombined(smoothed.at(x, y), scaledPlane.at(x, y)); });
}

// smoothed is read twice: once for the detail and once in the recombination.
Stages runStages(const Plane& luma, int strength, int threshold4, int type) {
    Stages s;
    s.luma = luma;
    s.smoothed = smoothLuma(luma, type);
    s.detail = computeDetail(luma, s.smoothed);
    s.refined = refineDetail(s.detail);
    s.cored = coreDetail(s.refined, threshold4);
    s.scaled = scaleDetail(s.cored, strength);
    s.output = recombineLuma(s.smoothed, s.scaled);
    return s;
}

// Debug 0, 6, -1 and any other value outside 1..5 show the output.
Plane shownLuma(const Stages& stages, int debug) {
    auto encoded = [](const Plane& p, int (*encode)(int)) {
        return eachSample(p.width(), p.height(), [&](int x, int y) { return encode(p.at(x, y)); });
    };
    switch (debug) {
        case 1: return encoded(stages.smoothed, asIs);
        case 2: return encoded(stages.detail, plus128);
        case 3: return encoded(stages.refined, quarterPlus128);
        case 4: return encoded(stages.cored, quarterPlus128);
        case 5: return encoded(stages.scaled, plus128);
        default: return encoded(stages.output, asIs);
    }
}

void filterPackedFrame(std::uint8_t* frame, std::ptrdiff_t pitch, int width, int height, int strength,
                       int threshold4, int type, int debug) {
    // Only whole blocks of eight columns are processed. Width 37 processes 32 columns and leaves
    // the last 5 alone; a width under 8 leaves the frame untouched.
    const int processed = width / 8 * 8;
    if (processed == 0) return;
    const auto luma = [&](int x, int y) -> std::uint8_t& { return frame[y * pitch + 2 * x]; };
    // The whole plane is read before any byte is written, so every stage sees the original luma.
    const Plane shown = shownLuma(
        runStages(eachSample(processed, height, [&](int x, int y) { return int{luma(x, y)}; }), strength, threshold4,
                  type),
        debug);
    // Only luma bytes of processed columns are written, so the chroma bytes at odd offsets keep
    // their values.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < processed; ++x) luma(x, y) = static_cast<std::uint8_t>(shown.at(x, y));
}

}  // namespace quillane::reference
