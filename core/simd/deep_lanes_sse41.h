#pragma once

// Four 32-bit lanes in one SSE register, for luma deeper than 8 bits.
// Include only from a file built with SSE4.1 enabled.

#include <smmintrin.h>

#include "fixed_width.h"

namespace quillane {
// Internal linkage: see lanes_sse41.h.
namespace {

// floor(w / d) for 0 <= w < 2^21 through single precision: (w + 1/2) / d
// lies at least 1/(2d) from every integer, and the two roundings of the
// multiply stay below 2^-7 at this size; the conversion truncates.
inline __m128 quotientOf(__m128i w, float reciprocal) {
    return _mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(w), _mm_set1_ps(0.5f)), _mm_set1_ps(reciprocal));
}

struct Sse41DeepLanes {
    static constexpr size_t kLanes = 4;
    // Whether the luma cross takes its horizontal neighbours from the vectors on
    // either side rather than from two more loads: measured.
    static constexpr bool kAlignsCheaperThanLoads = false;
    using Vec = __m128i;

    static Vec load(const int32_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    static Vec loadu(const int32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(int32_t* p, Vec v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
    static Vec set1(int32_t k) { return _mm_set1_epi32(k); }
    static Vec alignLeft(Vec prev, Vec cur) { return _mm_alignr_epi8(cur, prev, 12); }
    static Vec alignRight(Vec cur, Vec next) { return _mm_alignr_epi8(next, cur, 4); }

    static Vec add(Vec a, Vec b) { return _mm_add_epi32(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm_sub_epi32(a, b); }
    static Vec mullo(Vec a, Vec b) { return _mm_mullo_epi32(a, b); }
    static Vec srai(Vec a, int k) { return _mm_srai_epi32(a, k); }
    static Vec srli(Vec a, int k) { return _mm_srli_epi32(a, k); }
    static Vec andBits(Vec a, Vec b) { return _mm_and_si128(a, b); }
    static Vec max(Vec a, Vec b) { return _mm_max_epi32(a, b); }
    static Vec min(Vec a, Vec b) { return _mm_min_epi32(a, b); }
    static Vec abs(Vec a) { return _mm_abs_epi32(a); }
    static Vec signOf(Vec x, int32_t k) { return _mm_sign_epi32(_mm_set1_epi32(k), x); }
    static Vec mulloWhereAbove(Vec a, Vec b, Vec x, Vec y) {
        return _mm_and_si128(_mm_cmpgt_epi32(a, b), _mm_mullo_epi32(x, y));
    }
    static Vec thirdOf(Vec w) { return _mm_cvttps_epi32(quotientOf(w, 1.0f / 3)); }
    static Vec ninthOf(Vec w) { return _mm_cvttps_epi32(quotientOf(w, 1.0f / 9)); }

    static Vec loadSamples(const uint8_t* src) {
        return _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src)));
    }
    // Lanes within 0..65535 pack as they are.
    static void storeSamples(uint8_t* dst, Vec v) {
        const __m128i low = _mm_and_si128(v, _mm_set1_epi32(0xFFFF));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi32(low, low));
    }
    // Held below the top in 32 bits; the pack takes what is negative to 0.
    static void storeSamplesClamped(uint8_t* dst, Vec v, Vec largest) {
        const __m128i held = _mm_min_epi32(v, largest);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi32(held, held));
    }
};

}  // namespace
}  // namespace quillane
