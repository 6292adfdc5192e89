#pragma once

// Thirty-two lanes in one AVX-512 register. Include only from a file built
// with AVX-512 F and BW enabled.

#include <immintrin.h>

#include "fixed_width.h"

#include "lanes_avx2.h"

namespace quillane {
// Internal linkage: see lanes_sse41.h.
namespace {

struct Avx512Lanes {
    static constexpr size_t kLanes = 32;
    static constexpr bool kAlignsCheaperThanLoads = true;  // measured
    static constexpr bool kLoadsAheadOfPackedRows = true;  // measured
    using Vec = __m512i;
    using Narrow = Avx2Lanes;  // the last one to three blocks of a row

    static Vec load(const int16_t* p) { return _mm512_loadu_si512(p); }
    static Vec loadu(const int16_t* p) { return load(p); }
    static void store(int16_t* p, Vec v) { _mm512_storeu_si512(p, v); }
    static Vec set1(int16_t k) { return _mm512_set1_epi16(k); }
    // One two-source permute each: lanes 0..31 pick from the first vector, 32..63 from the second.
    static Vec alignLeft(Vec prev, Vec cur) {
        const Vec from = _mm512_set_epi16(62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43,
                                          42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31);
        return _mm512_permutex2var_epi16(prev, from, cur);
    }
    static Vec alignRight(Vec cur, Vec next) {
        const Vec from = _mm512_set_epi16(32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13,
                                          12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1);
        return _mm512_permutex2var_epi16(cur, from, next);
    }

    static Vec adds(Vec a, Vec b) { return _mm512_adds_epi16(a, b); }
    static Vec add(Vec a, Vec b) { return _mm512_add_epi16(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm512_sub_epi16(a, b); }
    // One multiply beats the shift-and-add chain the compiler makes of a constant factor.
    static Vec mullo(Vec a, Vec b) {
        __asm__("" : "+x"(b));
        return _mm512_mullo_epi16(a, b);
    }
    static Vec mulhrs(Vec a, Vec b) { return _mm512_mulhrs_epi16(a, b); }
    static Vec srai(Vec a, int k) { return _mm512_srai_epi16(a, static_cast<unsigned>(k)); }
    static Vec srli(Vec a, int k) { return _mm512_srli_epi16(a, static_cast<unsigned>(k)); }
    static Vec max(Vec a, Vec b) { return _mm512_max_epi16(a, b); }
    static Vec min(Vec a, Vec b) { return _mm512_min_epi16(a, b); }
    static Vec abs(Vec a) { return _mm512_abs_epi16(a); }
    // No sign instruction at this width: x held to -1..1, times k (an addition for k = 2).
    static Vec signOf(Vec x, int16_t k) {
        const Vec unit = _mm512_min_epi16(_mm512_max_epi16(x, _mm512_set1_epi16(-1)), _mm512_set1_epi16(1));
        return _mm512_mullo_epi16(unit, _mm512_set1_epi16(k));
    }
    static Vec keepAbove(Vec a, Vec b, Vec value) { return _mm512_maskz_mov_epi16(_mm512_cmpgt_epi16_mask(a, b), value); }
    static Vec mulloWhereAbove(Vec a, Vec b, Vec x, Vec y) {
        __asm__("" : "+x"(y));  // as in mullo
        return _mm512_maskz_mullo_epi16(_mm512_cmpgt_epi16_mask(a, b), x, y);
    }
    static Vec clampByte(Vec a) {
        return _mm512_min_epi16(_mm512_max_epi16(a, _mm512_setzero_si512()), _mm512_set1_epi16(255));
    }

    static Vec loadLumaBytes(const uint8_t* src) {
        return _mm512_and_si512(_mm512_loadu_si512(src), _mm512_set1_epi16(0x00FF));
    }
    // Writes the even (Y) bytes only; chroma is never touched.
    static void storeLumaBytes(uint8_t* dst, Vec v) {
        _mm512_mask_storeu_epi8(dst, static_cast<__mmask64>(0x5555555555555555ULL), v);
    }
    static void storeLumaBytesClamped(uint8_t* dst, Vec v) { storeLumaBytes(dst, clampByte(v)); }
    static Vec loadPlanarLuma(const uint8_t* src) {
        return _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)));
    }
    // Truncating narrow: the low byte of each lane.
    static void storePlanarLuma(uint8_t* dst, Vec v) {
        _mm512_mask_cvtepi16_storeu_epi8(dst, static_cast<__mmask32>(0xFFFFFFFFu), v);
    }
    // The narrowing saturates as unsigned: negative samples go to 0 first.
    static void storePlanarLumaClamped(uint8_t* dst, Vec v) {
        _mm512_mask_cvtusepi16_storeu_epi8(dst, static_cast<__mmask32>(0xFFFFFFFFu),
                                           _mm512_max_epi16(v, _mm512_setzero_si512()));
    }
};

}  // namespace
}  // namespace quillane
