#include "reference_filter.h"

#include <algorithm>

namespace quillane::reference {

Plane::Plane(int width, int height, int fill)
    : width_(width), height_(height), samples_(static_cast<std::size_t>(width) * height, fill) {}

int Plane::nearest(int x, int y) const { return at(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1)); }

int sat(int x) { return std::clamp(x, -32768, 32767); }

int wrap(int x) {
    const int low = (x % 65536 + 65536) % 65536;
    return low >= 32768 ? low - 65536 : low;
}

int asr(int x, int k) {
    const int d = 1 << k;
    return x >= 0 ? x / d : -((-x + d - 1) / d);
}

int lowByte(int x) { return (x % 256 + 256) % 256; }

int signApplied(int x, int k) { return x > 0 ? k : (x < 0 ? -k : 0); }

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
    v = wrap(v * 42);
    v = sat(v + asr(t, 1));
    v = sat(v + asr(t, 3));
    return asr(v, shift);
}

int ninthsScale(int f) {
    int v = sat(f + signApplied(f, 5));
    v = wrap(v * 7);
    v = sat(v + asr(f, 4));
    v = sat(v + asr(f, 5));
    v = sat(v + asr(f, 6));
    return asr(v, 6);
}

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
    return thirdsScale(crossTrimmedSum(p.at(x, y), p.nearest(x - 1, y), p.nearest(x + 1, y), p.nearest(x, y - 1),
                                       p.nearest(x, y + 1)),
                       shift);
}

// Weights (1, centre, 1) across the row, then down the column, every sum wrapping.
Plane separableSum(const Plane& luma, int centre) {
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
        // Logical shift: the 16 bits read as unsigned.
        return eachSample(w, h, [&](int x, int y) { return (sum.at(x, y) + 65536) % 65536 / 16; });
    }
    if (type == 1) {
        const Plane sum = separableSum(luma, 1);
        return eachSample(w, h, [&](int x, int y) { return ninthsScale(sum.at(x, y)); });
    }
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
    return eachSample(refined.width(), refined.height(), [&](int x, int y) {
        const int r = refined.at(x, y);
        // The magnitude as a 16-bit lane holds it: -32768 stays negative.
        return wrap(r < 0 ? -r : r) > wrap(threshold4) ? r : 0;
    });
}

Plane scaleDetail(const Plane& cored, int strength) {
    return eachSample(cored.width(), cored.height(),
                      [&](int x, int y) { return asr(wrap(cored.at(x, y) * wrap(strength)), 5); });
}

Plane recombineLuma(const Plane& smoothed, const Plane& scaled) {
    return eachSample(smoothed.width(), smoothed.height(),
                      [&](int x, int y) { return std::clamp(sat(smoothed.at(x, y) + scaled.at(x, y)), 0, 255); });
}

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

Plane shownLuma(const Stages& stages, int debug) {
    auto encoded = [](const Plane& p, auto encode) {
        return eachSample(p.width(), p.height(), [&](int x, int y) { return lowByte(encode(p.at(x, y))); });
    };
    const auto asIs = [](int s) { return s; };
    const auto plus128 = [](int s) { return s + 128; };
    const auto quarterPlus128 = [](int s) { return asr(s, 2) + 128; };
    switch (debug) {
        case 1: return encoded(stages.smoothed, asIs);
        case 2: return encoded(stages.detail, plus128);
        case 3: return encoded(stages.refined, quarterPlus128);
        case 4: return encoded(stages.cored, quarterPlus128);
        case 5: return encoded(stages.scaled, plus128);
        default: return encoded(stages.output, asIs);
    }
}

}  // namespace quillane::reference
