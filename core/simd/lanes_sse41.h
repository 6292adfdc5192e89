#pragma once

// Eight lanes in one SSE register. Include only from a file built with SSE4.1 enabled.

#include <smmintrin.h>

#include "fixed_width.h"

namespace quillane {
// Internal linkage: each ISA file gets its own copy, so no inline body built
// with wider instructions can be shared with a narrower path at link time.
namespace {

struct Sse41Lanes {
    static constexpr size_t kLanes = 8;
    static constexpr bool kAlignsCheaperThanLoads = false;  // measured
    static constexpr bool kLoadsAheadOfPackedRows = false;  // measured
    using Vec = __m128i;

    static Vec load(const int16_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
    static Vec loadu(const int16_t* p) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(int16_t* p, Vec v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
    static Vec set1(int16_t k) { return _mm_set1_epi16(k); }
    static Vec alignLeft(Vec prev, Vec cur) { return _mm_alignr_epi8(cur, prev, 14); }
    static Vec alignRight(Vec cur, Vec next) { return _mm_alignr_epi8(next, cur, 2); }

    static Vec adds(Vec a, Vec b) { return _mm_adds_epi16(a, b); }
    static Vec add(Vec a, Vec b) { return _mm_add_epi16(a, b); }
    static Vec sub(Vec a, Vec b) { return _mm_sub_epi16(a, b); }
    // One multiply beats the shift-and-add chain the compiler makes of a constant factor.
    static Vec mullo(Vec a, Vec b) {
        __asm__("" : "+x"(b));
        return _mm_mullo_epi16(a, b);
    }
    static Vec mulhrs(Vec a, Vec b) { return _mm_mulhrs_epi16(a, b); }
    static Vec srai(Vec a, int k) { return _mm_srai_epi16(a, k); }
    static Vec srli(Vec a, int k) { return _mm_srli_epi16(a, k); }
    static Vec max(Vec a, Vec b) { return _mm_max_epi16(a, b); }
    static Vec min(Vec a, Vec b) { return _mm_min_epi16(a, b); }
    static Vec abs(Vec a) { return _mm_abs_epi16(a); }
    static Vec signOf(Vec x, int16_t k) { return _mm_sign_epi16(_mm_set1_epi16(k), x); }
    static Vec keepAbove(Vec a, Vec b, Vec value) { return _mm_and_si128(_mm_cmpgt_epi16(a, b), value); }
    static Vec mulloWhereAbove(Vec a, Vec b, Vec x, Vec y) { return keepAbove(a, b, mullo(x, y)); }

    static Vec loadLumaBytes(const uint8_t* src) {
        return _mm_and_si128(_mm_lddqu_si128(reinterpret_cast<const __m128i*>(src)), _mm_set1_epi16(0x00FF));
    }
    static void storeLumaBytes(uint8_t* dst, Vec v) {
        auto* p = reinterpret_cast<__m128i*>(dst);
        _mm_storeu_si128(p, _mm_blendv_epi8(_mm_loadu_si128(p), v, _mm_set1_epi16(0x0080)));
    }
    // The pack saturates to 0..255; each byte doubled back into a sample, of
    // which the store keeps the low byte. No clamp bounds to hold in registers.
    static void storeLumaBytesClamped(uint8_t* dst, Vec v) {
        const __m128i bytes = _mm_packus_epi16(v, v);
        storeLumaBytes(dst, _mm_unpacklo_epi8(bytes, bytes));
    }
    // Two vectors, a's samples first, for one pack.
    static void storeLumaBytesClamped(uint8_t* dst, Vec a, Vec b) {
        const __m128i bytes = _mm_packus_epi16(a, b);
        storeLumaBytes(dst, _mm_unpacklo_epi8(bytes, bytes));
        storeLumaBytes(dst + 16, _mm_unpackhi_epi8(bytes, bytes));
    }
    static Vec loadPlanarLuma(const uint8_t* src) {
        return _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src)));
    }
    static void storePlanarLuma(uint8_t* dst, Vec v) {
        const __m128i low = _mm_and_si128(v, _mm_set1_epi16(0x00FF));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(low, low));
    }
    // The pack saturates to 0..255 itself.
    static void storePlanarLumaClamped(uint8_t* dst, Vec v) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(v, v));
    }
    static void storePlanarLumaClamped(uint8_t* dst, Vec a, Vec b) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(a, b));
    }
};

}  // namespace
}  // namespace quillane
