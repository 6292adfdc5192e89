#pragma once

// The lane functions shared by the smoothing kernels and the detail path in
// their full 16-bit definitions, saturation and wrap-around included, over
// the portable lanes. The row functions evaluate the shorter forms of
// reachable_forms.h instead; the tests hold these to check that the two agree
// on every value the row pass can give.

#include "lanes_portable.h"

namespace quillane {

// The portable lanes of one sample, as the tests run these.
using SingleLane = PortableLanes<1>;

// a - b saturated, which only these definitions take.
template <class L>
typename L::Vec subs(typename L::Vec a, typename L::Vec b) {
    return L::each([&](size_t i) { return lane::sat(a.s[i] - b.s[i]); });
}

// Sum of the five minus their largest and their smallest, with the exact
// saturating order of the filter.
template <class L>
typename L::Vec crossTrimmedSum(typename L::Vec c, typename L::Vec l, typename L::Vec r,
                                typename L::Vec u, typename L::Vec d) {
    auto s = L::adds(c, l);
    s = L::adds(s, r);
    s = L::adds(s, u);
    s = L::adds(s, d);
    const auto mx = L::max(L::max(L::max(c, l), L::max(r, u)), d);
    const auto mn = L::min(L::min(L::min(c, l), L::min(r, u)), d);
    return subs<L>(subs<L>(s, mx), mn);
}

// t * 42.625 / 2^shift with a sign-dependent bias: about t/3 (shift 7) or 4t/3 (shift 5).
template <class L>
typename L::Vec thirdsScale(typename L::Vec t, int shift) {
    auto v = L::adds(t, L::signOf(t, 2));
    v = L::mullo(v, L::set1(42));
    v = L::adds(v, L::srai(t, 1));
    v = L::adds(v, L::srai(t, 3));
    return L::srai(v, shift);
}

// f * 7.109375 / 64 with a sign-dependent bias: the nearest integer to f/9 on luma sums.
template <class L>
typename L::Vec ninthsScale(typename L::Vec f) {
    auto v = L::adds(f, L::signOf(f, 5));
    v = L::mullo(v, L::set1(7));
    v = L::adds(v, L::srai(f, 4));
    v = L::adds(v, L::srai(f, 5));
    v = L::adds(v, L::srai(f, 6));
    return L::srai(v, 6);
}

}  // namespace quillane
