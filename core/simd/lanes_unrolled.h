/*
 * Every operation loops over the N registers of L, and part k starts at sample at(k). alignLeft
 * and alignRight hand each part its neighbouring part, so the N registers act as one contiguous
 * vector of N * L::kLanes samples. The measured flags come from L unchanged. The clamped stores
 * pair registers wherever L offers a two-vector overload.
 */
#pragma once

// N registers of one lane type as a single wider vector. A loop over it runs
// N independent chains per pass and pays its own bookkeeping (the index, the
// bound, the once-a-line prefetch) once for all of them, which narrow
// registers cannot afford per register.

#include "fixed_width.h"

namespace quillane {
// Internal linkage: see lanes_sse41.h.
namespace {

template <class L, size_t N>
struct UnrolledLanes {
    // For example, Sse41Lanes (8 lanes) with N = 2 gives 16 lanes, and with N = 3 gives 24.
    static constexpr size_t kLanes = L::kLanes * N;
    static constexpr bool kAlignsCheaperThanLoads = L::kAlignsCheaperThanLoads;
    static constexpr bool kLoadsAheadOfPackedRows = L::kLoadsAheadOfPackedRows;
    using Narrow = L;  // the last blocks of a row
    // v[0] holds the first L::kLanes samples, v[1] the next, and so on in ascending order.
    struct Vec {
        typename L::Vec v[N];
    };

    // Calls op once for each part index from 0 to N-1. Each lane-wise operation below is an each
    // over matching parts, so every lane gets exactly what L would give it.
    template <class Op>
    static Vec each(Op op) {
        Vec r;
        for (size_t k = 0; k < N; ++k) r.v[k] = op(k);
        return r;
    }
    // Gives the offset in samples of part k. With 8-lane L, part 2 starts at sample 16.
    static constexpr size_t at(size_t k) { return k * L::kLanes; }

    static Vec load(const int16_t* p) { return each([&](size_t k) { return L::load(p + at(k)); }); }
    static Vec loadu(const int16_t* p) { return each([&](size_t k) { return L::loadu(p + at(k)); }); }
    static void store(int16_t* p, Vec v) {
        for (size_t k = 0; k < N; ++k) L::store(p + at(k), v.v[k]);
    }
    static Vec set1(int16_t c) { return each([&](size_t) { return L::set1(c); }); }
    // Part k takes part k-1 as its left neighbour, and part 0 borrows the last part of prev. Lane
    // 0 of the whole vector therefore gets the last sample of prev, just as a single register
    // would.
    static Vec alignLeft(Vec prev, Vec cur) {
        return each([&](size_t k) { return L::alignLeft(k == 0 ? prev.v[N - 1] : cur.v[k - 1], cur.v[k]); });
    }
    // Mirror of alignLeft: the last part takes next.v[0] as its right neighbour, so the final lane
    // gets the first sample of next.
    static Vec alignRight(Vec cur, Vec next) {
        return each([&](size_t k) { return L::alignRight(cur.v[k], k + 1 == N ? next.v[0] : cur.v[k + 1]); });
    }

    static Vec adds(Vec a, Vec b) { return each([&](size_t k) { return L::adds(a.v[k], b.v[k]); }); }
    static Vec add(Vec a, Vec b) { return each([&](size_t k) { return L::add(a.v[k], b.v[k]); }); }
    static Vec sub(Vec a, Vec b) { return each([&](size_t k) { return L::sub(a.v[k], b.v[k]); }); }
    static Vec mullo(Vec a, Vec b) { return each([&](size_t k) { return L::mullo(a.v[k], b.v[k]); }); }
    static Vec mulhrs(Vec a, Vec b) { return each([&](size_t k) { return L::mulhrs(a.v[k], b.v[k]); }); }
    static Vec srai(Vec a, int s) { return each([&](size_t k) { return L::srai(a.v[k], s); }); }
    static Vec srli(Vec a, int s) { return each([&](size_t k) { return L::srli(a.v[k], s); }); }
    static Vec max(Vec a, Vec b) { return each([&](size_t k) { return L::max(a.v[k], b.v[k]); }); }
    static Vec min(Vec a, Vec b) { return each([&](size_t k) { return L::min(a.v[k], b.v[k]); }); }
    static Vec abs(Vec a) { return each([&](size_t k) { return L::abs(a.v[k]); }); }
    static Vec signOf(Vec x, int16_t c) { return each([&](size_t k) { return L::signOf(x.v[k], c); }); }
    static Vec keepAbove(Vec a, Vec b, Vec value) {
        return each([&](size_t k) { return L::keepAbove(a.v[k], b.v[k], value.v[k]); });
    }
    static Vec mulloWhereAbove(Vec a, Vec b, Vec x, Vec y) {
        return each([&](size_t k) { return L::mulloWhereAbove(a.v[k], b.v[k], x.v[k], y.v[k]); });
    }

    // In YUY2 each sample spans two bytes, so part k starts at byte 2 * at(k). With 8 lanes, part
    // 1 starts at byte 16.
    static Vec loadLumaBytes(const uint8_t* src) { return each([&](size_t k) { return L::loadLumaBytes(src + 2 * at(k)); }); }
    static void storeLumaBytes(uint8_t* dst, Vec v) {
        for (size_t k = 0; k < N; ++k) L::storeLumaBytes(dst + 2 * at(k), v.v[k]);
    }
    static Vec loadPlanarLuma(const uint8_t* src) { return each([&](size_t k) { return L::loadPlanarLuma(src + at(k)); }); }
    static void storePlanarLuma(uint8_t* dst, Vec v) {
        for (size_t k = 0; k < N; ++k) L::storePlanarLuma(dst + at(k), v.v[k]);
    }
    static void storePlanarLumaClamped(uint8_t* dst, Vec v) {
        // The requires test picks L's two-vector overload only where L declares one, as Sse41Lanes
        // does, giving one pack for each pair of parts. For example, with N = 2 and 8 lanes, both
        // parts go into one 16-byte store at dst. An odd N falls back to one store for each part.
        if constexpr (N % 2 == 0 && requires { L::storePlanarLumaClamped(dst, v.v[0], v.v[1]); }) {
            for (size_t k = 0; k < N; k += 2) L::storePlanarLumaClamped(dst + at(k), v.v[k], v.v[k + 1]);
        } else {
            for (size_t k = 0; k < N; ++k) L::storePlanarLumaClamped(dst + at(k), v.v[k]);
        }
    }
    // Two registers a store where the lanes can clamp them in one step.
    static void storeLumaBytesClamped(uint8_t* dst, Vec v) {
        // Same choice for YUY2. Each pair covers 4 * L::kLanes bytes, so dst steps by 2 * at(k).
        if constexpr (N % 2 == 0 && requires { L::storeLumaBytesClamped(dst, v.v[0], v.v[1]); }) {
            for (size_t k = 0; k < N; k += 2) L::storeLumaBytesClamped(dst + 2 * at(k), v.v[k], v.v[k + 1]);
        } else {
            for (size_t k = 0; k < N; ++k) L::storeLumaBytesClamped(dst + 2 * at(k), v.v[k]);
        }
    }
};

}  // namespace
}  // namespace quillane
