#pragma once

// Lane operations written sample by sample from the arithmetic rules: the
// reference every SIMD lane type must match, and the path of non-x86 builds.

#include "fixed_width.h"

namespace quillane {
// Internal linkage: each ISA file gets its own copy, so no inline body built
// with wider instructions can be shared with a narrower path at link time.
namespace {

namespace lane {

inline int16_t sat(int32_t x) {
    return static_cast<int16_t>(x < -32768 ? -32768 : (x > 32767 ? 32767 : x));
}
inline int16_t wrap(int32_t x) {
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(x) & 0xFFFFu));
}
// floor(x / 2^k); written without relying on how >> treats negative numbers.
inline int16_t asr(int16_t x, int k) {
    const int32_t d = int32_t{1} << k;
    const int32_t q = x / d;
    return static_cast<int16_t>((x % d != 0 && x < 0) ? q - 1 : q);
}
inline int16_t lsr(int16_t x, int k) {
    return static_cast<int16_t>(static_cast<uint16_t>(x) >> k);
}
// floor((a * b + 2^14) / 2^15), low 16 bits: the rounding high multiply.
inline int16_t mulhrs(int16_t a, int16_t b) {
    const int32_t p = int32_t{a} * b + 16384;
    const int32_t q = p / 32768;
    return wrap(p % 32768 != 0 && p < 0 ? q - 1 : q);
}

}  // namespace lane

template <size_t N>
struct PortableLanes {
    static constexpr size_t kLanes = N;
    // Whether the luma cross takes its horizontal neighbours from the vectors on
    // either side (alignLeft, alignRight) rather than from two more loads: measured.
    static constexpr bool kAlignsCheaperThanLoads = false;
    // Whether the refinement of packed rows also loads the row ahead
    // (LumaAhead) rather than leaving it to a pass of its own: measured.
    static constexpr bool kLoadsAheadOfPackedRows = true;
    struct Vec {
        int16_t s[N];
    };

    template <class Op>
    static Vec each(Op op) {
        Vec r;
        for (size_t i = 0; i < N; ++i) r.s[i] = op(i);
        return r;
    }

    static Vec load(const int16_t* p) { Vec r; __builtin_memcpy(r.s, p, sizeof r.s); return r; }
    static Vec loadu(const int16_t* p) { return load(p); }
    static void store(int16_t* p, Vec v) { __builtin_memcpy(p, v.s, sizeof v.s); }
    static Vec set1(int16_t k) { return each([&](size_t) { return k; }); }
    // The lanes one position back (the last of prev first) and one on (the first of next last).
    static Vec alignLeft(Vec prev, Vec cur) { return each([&](size_t i) { return i == 0 ? prev.s[N - 1] : cur.s[i - 1]; }); }
    static Vec alignRight(Vec cur, Vec next) { return each([&](size_t i) { return i + 1 == N ? next.s[0] : cur.s[i + 1]; }); }

    static Vec adds(Vec a, Vec b) { return each([&](size_t i) { return lane::sat(a.s[i] + b.s[i]); }); }
    static Vec add(Vec a, Vec b) { return each([&](size_t i) { return lane::wrap(a.s[i] + b.s[i]); }); }
    static Vec sub(Vec a, Vec b) { return each([&](size_t i) { return lane::wrap(a.s[i] - b.s[i]); }); }
    static Vec mullo(Vec a, Vec b) { return each([&](size_t i) { return lane::wrap(a.s[i] * b.s[i]); }); }
    static Vec mulhrs(Vec a, Vec b) { return each([&](size_t i) { return lane::mulhrs(a.s[i], b.s[i]); }); }
    static Vec srai(Vec a, int k) { return each([&](size_t i) { return lane::asr(a.s[i], k); }); }
    static Vec srli(Vec a, int k) { return each([&](size_t i) { return lane::lsr(a.s[i], k); }); }
    static Vec max(Vec a, Vec b) { return each([&](size_t i) { return a.s[i] > b.s[i] ? a.s[i] : b.s[i]; }); }
    static Vec min(Vec a, Vec b) { return each([&](size_t i) { return a.s[i] < b.s[i] ? a.s[i] : b.s[i]; }); }
    // |x|, with -32768 staying -32768 as the hardware does.
    static Vec abs(Vec a) {
        return each([&](size_t i) { return lane::wrap(a.s[i] < 0 ? -a.s[i] : a.s[i]); });
    }
    // The sign of x applied to the constant k: k, 0 or -k.
    static Vec signOf(Vec x, int16_t k) {
        return each([&](size_t i) {
            return x.s[i] > 0 ? k : (x.s[i] == 0 ? int16_t{0} : lane::wrap(-k));
        });
    }
    // Keeps value where a > b (signed), else 0.
    static Vec keepAbove(Vec a, Vec b, Vec value) {
        return each([&](size_t i) { return a.s[i] > b.s[i] ? value.s[i] : int16_t{0}; });
    }
    // The product x * y (low 16 bits) where a > b (signed), else 0.
    static Vec mulloWhereAbove(Vec a, Vec b, Vec x, Vec y) { return keepAbove(a, b, mullo(x, y)); }
    // Unsigned byte saturation, widened back to 16 bits.
    static Vec clampByte(Vec a) {
        return each([&](size_t i) {
            return static_cast<int16_t>(a.s[i] < 0 ? 0 : (a.s[i] > 255 ? 255 : a.s[i]));
        });
    }

    // Frame transfer: 2N bytes of a YUY2 row hold N Y bytes at even offsets.
    static Vec loadLumaBytes(const uint8_t* src) {
        return each([&](size_t i) { return static_cast<int16_t>(src[2 * i]); });
    }
    // Planar luma: one byte per sample.
    static Vec loadPlanarLuma(const uint8_t* src) {
        return each([&](size_t i) { return static_cast<int16_t>(src[i]); });
    }
    static void storePlanarLuma(uint8_t* dst, Vec v) {
        for (size_t i = 0; i < N; ++i) dst[i] = static_cast<uint8_t>(static_cast<uint16_t>(v.s[i]) & 0xFF);
    }
    // The low byte of each sample clamped to 0..255.
    static void storePlanarLumaClamped(uint8_t* dst, Vec v) { storePlanarLuma(dst, clampByte(v)); }
    static void storeLumaBytes(uint8_t* dst, Vec v) {
        for (size_t i = 0; i < N; ++i) dst[2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(v.s[i]) & 0xFF);
    }
    static void storeLumaBytesClamped(uint8_t* dst, Vec v) { storeLumaBytes(dst, clampByte(v)); }
};

using ScalarLanes = PortableLanes<8>;

}  // namespace
}  // namespace quillane
