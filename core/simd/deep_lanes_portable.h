#pragma once

// 32-bit lane operations for luma deeper than 8 bits, written sample by
// sample: the reference every SIMD deep lane type must match, and the deep
// path of non-x86 builds. No value the deep row pass makes comes near the
// ends of the 32-bit range, so nothing here wraps or saturates.

#include "fixed_width.h"

namespace quillane {
// Internal linkage: see lanes_portable.h.
namespace {

namespace deep_lane {

// floor(x / 2^k), written without relying on how >> treats negative numbers.
inline int32_t asr(int32_t x, int k) {
    const int32_t d = int32_t{1} << k;
    const int32_t q = x / d;
    return (x % d != 0 && x < 0) ? q - 1 : q;
}

}  // namespace deep_lane

template <size_t N>
struct PortableDeepLanes {
    static constexpr size_t kLanes = N;
    // Whether the luma cross takes its horizontal neighbours from the vectors on
    // either side rather than from two more loads: measured.
    static constexpr bool kAlignsCheaperThanLoads = false;
    struct Vec {
        int32_t s[N];
    };

    template <class Op>
    static Vec each(Op op) {
        Vec r;
        for (size_t i = 0; i < N; ++i) r.s[i] = op(i);
        return r;
    }

    static Vec load(const int32_t* p) { Vec r; __builtin_memcpy(r.s, p, sizeof r.s); return r; }
    static Vec loadu(const int32_t* p) { return load(p); }
    static void store(int32_t* p, Vec v) { __builtin_memcpy(p, v.s, sizeof v.s); }
    static Vec set1(int32_t k) { return each([&](size_t) { return k; }); }
    // The lanes one position back (the last of prev first) and one on (the first of next last).
    static Vec alignLeft(Vec prev, Vec cur) { return each([&](size_t i) { return i == 0 ? prev.s[N - 1] : cur.s[i - 1]; }); }
    static Vec alignRight(Vec cur, Vec next) { return each([&](size_t i) { return i + 1 == N ? next.s[0] : cur.s[i + 1]; }); }

    static Vec add(Vec a, Vec b) { return each([&](size_t i) { return a.s[i] + b.s[i]; }); }
    static Vec sub(Vec a, Vec b) { return each([&](size_t i) { return a.s[i] - b.s[i]; }); }
    static Vec mullo(Vec a, Vec b) { return each([&](size_t i) { return a.s[i] * b.s[i]; }); }
    static Vec srai(Vec a, int k) { return each([&](size_t i) { return deep_lane::asr(a.s[i], k); }); }
    // Only ever given sums that are not negative.
    static Vec srli(Vec a, int k) {
        return each([&](size_t i) { return static_cast<int32_t>(static_cast<uint32_t>(a.s[i]) >> k); });
    }
    static Vec andBits(Vec a, Vec b) { return each([&](size_t i) { return a.s[i] & b.s[i]; }); }
    static Vec max(Vec a, Vec b) { return each([&](size_t i) { return a.s[i] > b.s[i] ? a.s[i] : b.s[i]; }); }
    static Vec min(Vec a, Vec b) { return each([&](size_t i) { return a.s[i] < b.s[i] ? a.s[i] : b.s[i]; }); }
    static Vec abs(Vec a) { return each([&](size_t i) { return a.s[i] < 0 ? -a.s[i] : a.s[i]; }); }
    // The sign of x applied to the constant k: k, 0 or -k.
    static Vec signOf(Vec x, int32_t k) {
        return each([&](size_t i) { return x.s[i] > 0 ? k : (x.s[i] == 0 ? 0 : -k); });
    }
    // The product x * y where a > b, else 0.
    static Vec mulloWhereAbove(Vec a, Vec b, Vec x, Vec y) {
        return each([&](size_t i) { return a.s[i] > b.s[i] ? x.s[i] * y.s[i] : 0; });
    }
    // floor(w / 3) and floor(w / 9), for 0 <= w < 2^21.
    static Vec thirdOf(Vec w) { return each([&](size_t i) { return w.s[i] / 3; }); }
    static Vec ninthOf(Vec w) { return each([&](size_t i) { return w.s[i] / 9; }); }

    // Frame transfer: little-endian 16-bit samples.
    static Vec loadSamples(const uint8_t* src) {
        return each([&](size_t i) { return int32_t{src[2 * i]} | int32_t{src[2 * i + 1]} << 8; });
    }
    // The low 16 bits of each lane.
    static void storeSamples(uint8_t* dst, Vec v) {
        for (size_t i = 0; i < N; ++i) {
            dst[2 * i] = static_cast<uint8_t>(v.s[i] & 0xFF);
            dst[2 * i + 1] = static_cast<uint8_t>(v.s[i] >> 8 & 0xFF);
        }
    }
    // Each lane held to 0..largest (at most 65535).
    static void storeSamplesClamped(uint8_t* dst, Vec v, Vec largest) {
        storeSamples(dst, min(max(v, set1(0)), largest));
    }
};

using ScalarDeepLanes = PortableDeepLanes<8>;

}  // namespace
}  // namespace quillane
