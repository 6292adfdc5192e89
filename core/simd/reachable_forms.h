#pragma once

// The shared formulas in the form the row functions evaluate them: each one
// equals its full 16-bit definition (tests/support/formulas.h) on every value
// the row pass can hand it, which follows from the luma being 0..255, and
// costs fewer operations there. tests/core/reachable_forms_test.cpp checks
// each over its whole range, and checks that the ranges hold.

#include "fixed_width.h"

namespace quillane {

// crossTrimmedSum of samples within -255..255 (luma, or the detail luma minus
// smoothed luma). No partial sum leaves -1275..1275, so no step saturates and
// the result is the sum of the middle three. Of the sorted pairs (c, l) and
// (r, u), the larger minimum and the smaller maximum are two of them; the
// third is d held between the smallest and the largest of the four.
template <class L>
typename L::Vec middleThreeSum(typename L::Vec c, typename L::Vec l, typename L::Vec r, typename L::Vec u,
                               typename L::Vec d) {
    const auto low1 = L::min(c, l), high1 = L::max(c, l);
    const auto low2 = L::min(r, u), high2 = L::max(r, u);
    const auto held = L::min(L::max(d, L::min(low1, low2)), L::max(high1, high2));
    return L::add(L::add(L::max(low1, low2), L::min(high1, high2)), held);
}

// thirdsScale(t, 7) for a trimmed sum of luma, t in 0..765: one rounding multiply.
template <class L>
typename L::Vec thirdOfLumaSum(typename L::Vec t) {
    return L::mulhrs(t, L::set1(10923));
}

// ninthsScale(f) for a box sum of luma, f in 0..2295: one rounding multiply.
template <class L>
typename L::Vec ninthOfLumaSum(typename L::Vec f) {
    return L::mulhrs(f, L::set1(3641));
}

// thirdsScale(t, 5) for a trimmed sum of detail, t in -765..765: the same
// steps with plain additions, which no value in reach (at most 32691 in
// magnitude) can make saturate. No single multiply gives it.
template <class L>
typename L::Vec fourThirdsOfDetailSum(typename L::Vec t) {
    auto v = L::mullo(L::add(t, L::signOf(t, 2)), L::set1(42));
    const auto half = L::srai(t, 1);
    v = L::add(L::add(v, half), L::srai(half, 2));  // t >> 3, from the value at hand
    return L::srai(v, 5);
}

// coreDetail's test |r| > threshold, on refined detail r in -1022..1021,
// whose magnitude never wraps (only -32768 would). One register less than
// an unsigned comparison of r + threshold with 2 threshold, which the
// narrowest path feels.
template <class L>
typename L::Vec keepBeyondThreshold(typename L::Vec r, int16_t threshold) {
    return L::keepAbove(L::abs(r), L::set1(threshold), r);
}

// (r where |r| > threshold, else 0) * strength, low 16 bits: coring and
// scaling's multiply in one step where the lanes can mask a product.
template <class L>
typename L::Vec productBeyondThreshold(typename L::Vec r, int16_t threshold, int16_t strength) {
    return L::mulloWhereAbove(L::abs(r), L::set1(threshold), r, L::set1(strength));
}

}  // namespace quillane
