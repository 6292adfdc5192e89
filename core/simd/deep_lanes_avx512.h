#pragma once

// Sixteen 32-bit lanes in one AVX-512 register, for luma deeper than 8 bits.
// Include only from a file built with AVX-512 F and BW enabled.

#include <immintrin.h>

#include "fixed_width.h"

#include "deep_lanes_avx2.h"

namespace quillane {
// Internal linkage: see lanes_sse41.h.
namespace {

// floor(w / d) for 0 <= w < 2^21: see quotientOf in deep_lanes_avx2.h, here
// with one rounding fewer, w r + r/2 in a fused multiply-add.
inline __m512 quotientOf(__m512i w, float reciprocal) {
    return _mm512_fmadd_ps(_mm512_cvtepi32_ps(w), _mm512_set1_ps(reciprocal), _mm512_set1_ps(0.5f * reciprocal));
}

struct Avx512DeepLanes {
    static constexpr size_t kLanes = 16;
    // Whether the luma cross takes its horizontal neighbours from the vectors on
    // either side rather than from two more loads: measured.
    static constexpr bool kAlignsCheaperThanLoads = true;
    using Vec = __m512i;
    using Narrow = Avx2DeepLanes;  // a row's odd block

    static Vec load(const int32_t* p) { return _mm512_loadu_si512(p); }
    static Vec loadu(const int32_t* p) { return load(p); }
    static void store(int32_t* p, Vec v) { _mm512_storeu_si512(p, v); }
    static Vec set1(int32_t k) { return _mm512_set1_epi32(k); }
    static Vec alignLeft(Vec prev, Vec cur) { return _mm512_alignr_epi32(cur, prev, 15); }
    static Vec alignRight(Vec cur, Vec next) { return _mm512_alignr_epi32(next, cur, 1); }

    static Vec add(Vec a, Vec b) { return _mm512_add_epi32(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm512_sub_epi32(a, b); }
    static Vec mullo(Vec a, Vec b) { return _mm512_mullo_epi32(a, b); }
    static Vec srai(Vec a, int k) { return _mm512_srai_epi32(a, static_cast<unsigned>(k)); }
    static Vec srli(Vec a, int k) { return _mm512_srli_epi32(a, static_cast<unsigned>(k)); }
    static Vec andBits(Vec a, Vec b) { return _mm512_and_si512(a, b); }
    static Vec max(Vec a, Vec b) { return _mm512_max_epi32(a, b); }
    static Vec min(Vec a, Vec b) { return _mm512_min_epi32(a, b); }
    static Vec abs(Vec a) { return _mm512_abs_epi32(a); }
    // No sign instruction at this width: k where x > 0, then -k where x < 0.
    static Vec signOf(Vec x, int32_t k) {
        const Vec zero = _mm512_setzero_si512();
        const Vec positive = _mm512_maskz_mov_epi32(_mm512_cmpgt_epi32_mask(x, zero), _mm512_set1_epi32(k));
        return _mm512_mask_mov_epi32(positive, _mm512_cmplt_epi32_mask(x, zero), _mm512_set1_epi32(-k));
    }
    static Vec mulloWhereAbove(Vec a, Vec b, Vec x, Vec y) {
        return _mm512_maskz_mullo_epi32(_mm512_cmpgt_epi32_mask(a, b), x, y);
    }
    static Vec thirdOf(Vec w) { return _mm512_cvttps_epi32(quotientOf(w, 1.0f / 3)); }
    static Vec ninthOf(Vec w) { return _mm512_cvttps_epi32(quotientOf(w, 1.0f / 9)); }

    static Vec loadSamples(const uint8_t* src) {
        return _mm512_cvtepu16_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)));
    }
    // Truncating narrow: the low 16 bits of each lane.
    static void storeSamples(uint8_t* dst, Vec v) {
        _mm512_mask_cvtepi32_storeu_epi16(dst, static_cast<__mmask16>(0xFFFF), v);
    }
    static void storeSamplesClamped(uint8_t* dst, Vec v, Vec largest) {
        storeSamples(dst, _mm512_min_epi32(_mm512_max_epi32(v, _mm512_setzero_si512()), largest));
    }
};

}  // namespace
}  // namespace quillane
