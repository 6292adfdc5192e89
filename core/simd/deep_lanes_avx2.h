#pragma once

// Eight 32-bit lanes in one AVX2 register, for luma deeper than 8 bits.
// Include only from a file built with AVX2 enabled.

#include <immintrin.h>

#include "fixed_width.h"

namespace quillane {
// Internal linkage: see lanes_sse41.h.
namespace {

// floor(w / d) for 0 <= w < 2^21 through single precision: (w + 1/2) / d
// lies at least 1/(2d) from every integer, and the two roundings of the
// multiply stay below 2^-7 at this size; the conversion truncates.
inline __m256 quotientOf(__m256i w, float reciprocal) {
    return _mm256_mul_ps(_mm256_add_ps(_mm256_cvtepi32_ps(w), _mm256_set1_ps(0.5f)), _mm256_set1_ps(reciprocal));
}

struct Avx2DeepLanes {
    static constexpr size_t kLanes = 8;
    // Whether the luma cross takes its horizontal neighbours from the vectors on
    // either side rather than from two more loads: measured.
    static constexpr bool kAlignsCheaperThanLoads = false;
    using Vec = __m256i;

    static Vec load(const int32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
    static Vec loadu(const int32_t* p) { return load(p); }
    static void store(int32_t* p, Vec v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
    static Vec set1(int32_t k) { return _mm256_set1_epi32(k); }
    // The byte shift works per 128-bit half: give it the half that crosses over.
    static Vec alignLeft(Vec prev, Vec cur) { return _mm256_alignr_epi8(cur, _mm256_permute2x128_si256(prev, cur, 0x21), 12); }
    static Vec alignRight(Vec cur, Vec next) { return _mm256_alignr_epi8(_mm256_permute2x128_si256(cur, next, 0x21), cur, 4); }

    static Vec add(Vec a, Vec b) { return _mm256_add_epi32(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm256_sub_epi32(a, b); }
    static Vec mullo(Vec a, Vec b) { return _mm256_mullo_epi32(a, b); }
    static Vec srai(Vec a, int k) { return _mm256_srai_epi32(a, k); }
    static Vec srli(Vec a, int k) { return _mm256_srli_epi32(a, k); }
    static Vec andBits(Vec a, Vec b) { return _mm256_and_si256(a, b); }
    static Vec max(Vec a, Vec b) { return _mm256_max_epi32(a, b); }
    static Vec min(Vec a, Vec b) { return _mm256_min_epi32(a, b); }
    static Vec abs(Vec a) { return _mm256_abs_epi32(a); }
    static Vec signOf(Vec x, int32_t k) { return _mm256_sign_epi32(_mm256_set1_epi32(k), x); }
    static Vec mulloWhereAbove(Vec a, Vec b, Vec x, Vec y) {
        return _mm256_and_si256(_mm256_cmpgt_epi32(a, b), _mm256_mullo_epi32(x, y));
    }
    static Vec thirdOf(Vec w) { return _mm256_cvttps_epi32(quotientOf(w, 1.0f / 3)); }
    static Vec ninthOf(Vec w) { return _mm256_cvttps_epi32(quotientOf(w, 1.0f / 9)); }

    static Vec loadSamples(const uint8_t* src) {
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)));
    }
    // Lanes within 0..65535 pack as they are.
    static void storeSamples(uint8_t* dst, Vec v) {
        const __m256i low = _mm256_and_si256(v, _mm256_set1_epi32(0xFFFF));
        store128(dst, _mm_packus_epi32(_mm256_castsi256_si128(low), _mm256_extracti128_si256(low, 1)));
    }
    // Held below the top in 32 bits; the pack takes what is negative to 0.
    static void storeSamplesClamped(uint8_t* dst, Vec v, Vec largest) {
        const __m256i held = _mm256_min_epi32(v, largest);
        store128(dst, _mm_packus_epi32(_mm256_castsi256_si128(held), _mm256_extracti128_si256(held, 1)));
    }

private:
    static void store128(uint8_t* dst, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v); }
};

}  // namespace
}  // namespace quillane
