#pragma once

// The stages over a lane type, and the row functions that chain them. Each
// stage is written once, as a function of the vectors it reads; the row
// functions run the stages in the filter's order over a row and end where the
// frame shows an earlier stage (the debug views). Each ISA file instantiates
// them with its own lane types (which have internal linkage, so every
// instantiation stays private to the file that built it).
//
// Sample counts are multiples of 8; a wide lane type hands the rest of a row
// to its narrower sibling `Narrow`. Rows are 16-byte aligned and have a guard
// block before and after their data, which the neighbour reads reach into.

#include "fixed_width.h"
#include "formulas.h"
#include "kernel_table.h"

namespace quillane {
namespace {

template <class L>
concept HasNarrow = requires { typename L::Narrow; };

template <class L, class Fn>
void forEachSpan(size_t begin, size_t end, Fn& fn) {
    size_t i = begin;
    for (; i + L::kLanes <= end; i += L::kLanes) fn.template operator()<L>(i);
    if constexpr (HasNarrow<L>) {
        if (i < end) forEachSpan<typename L::Narrow>(i, end, fn);
    }
}

// Where a frame row keeps its luma: packed YUY2 in every other byte (the
// odd, chroma bytes kept as they are), planar luma in every byte.
struct PackedLuma {
    template <class V>
    static typename V::Vec load(const uint8_t* row, size_t i) { return V::loadLumaBytes(row + 2 * i); }
    template <class V>
    static void store(uint8_t* row, size_t i, typename V::Vec v) { V::storeLumaBytes(row + 2 * i, v); }
};

struct PlanarLuma {
    template <class V>
    static typename V::Vec load(const uint8_t* row, size_t i) { return V::loadPlanarLuma(row + i); }
    template <class V>
    static void store(uint8_t* row, size_t i, typename V::Vec v) { V::storePlanarLuma(row + i, v); }
};

enum class Smoothing { Binomial, Box, Cross };

// ---- The stages, a vector at a time ----

template <class V, class Layout>
typename V::Vec loadLuma(const uint8_t* frameRow, size_t i) {
    return Layout::template load<V>(frameRow, i);
}

// The horizontal pass of the separable kernels: (1, 2, 1) or (1, 1, 1), wrapping.
template <class V, Smoothing Kind>
typename V::Vec smoothLumaAcross(const int16_t* luma, size_t i) {
    const auto c = V::load(luma + i);
    const auto sides = V::add(V::loadu(luma + i - 1), V::loadu(luma + i + 1));
    return V::add(sides, Kind == Smoothing::Binomial ? V::add(c, c) : c);
}

// thirdsScale(crossTrimmedSum(centre, left, right, up, down), Shift).
template <class V, int Shift>
typename V::Vec crossTrimmedMean(const int16_t* up, const int16_t* centre, const int16_t* down, size_t i) {
    const auto t = crossTrimmedSum<V>(V::load(centre + i), V::loadu(centre + i - 1), V::loadu(centre + i + 1),
                                      V::load(up + i), V::load(down + i));
    return thirdsScale<V>(t, Shift);
}

// The smoothed luma: the vertical pass over the horizontal rows and its
// normalisation, or the cross over the luma rows.
template <class V, Smoothing Kind>
typename V::Vec smoothLuma(const int16_t* up, const int16_t* centre, const int16_t* down, size_t i) {
    if constexpr (Kind == Smoothing::Cross) {
        return crossTrimmedMean<V, 7>(up, centre, down, i);
    } else {
        const auto c = V::load(centre + i);
        const auto sides = V::add(V::load(up + i), V::load(down + i));
        if constexpr (Kind == Smoothing::Binomial)
            return V::srli(V::add(sides, V::add(c, c)), 4);
        else
            return ninthsScale<V>(V::add(sides, c));
    }
}

template <class V>
typename V::Vec computeDetail(typename V::Vec luma, typename V::Vec smoothed) { return V::sub(luma, smoothed); }

template <class V>
typename V::Vec refineDetail(const int16_t* up, const int16_t* centre, const int16_t* down, size_t i) {
    return crossTrimmedMean<V, 5>(up, centre, down, i);
}

// Keeps samples whose magnitude exceeds the threshold, clears the rest.
template <class V>
typename V::Vec coreDetail(typename V::Vec refined, int16_t threshold) {
    return V::keepAbove(V::abs(refined), V::set1(threshold), refined);
}

// (r * strength, low 16 bits) >> 5, arithmetic.
template <class V>
typename V::Vec scaleDetail(typename V::Vec cored, int16_t strength) {
    return V::srai(V::mullo(cored, V::set1(strength)), 5);
}

// clamp(sat(smoothed + scaled), 0, 255).
template <class V>
typename V::Vec recombineLuma(typename V::Vec smoothed, typename V::Vec scaled) {
    return V::clampByte(V::adds(smoothed, scaled));
}

// The encodings of the views, in 16 bits; the store keeps the low byte.
template <class V>
typename V::Vec plus128(typename V::Vec s) { return V::add(s, V::set1(128)); }
template <class V>
typename V::Vec quarterPlus128(typename V::Vec s) { return V::add(V::srai(s, 2), V::set1(128)); }

template <class V, class Layout>
void storeLuma(uint8_t* frameRow, size_t i, typename V::Vec v) {
    Layout::template store<V>(frameRow, i, v);
}

// ---- The row functions ----

template <class L, class Layout>
void loadLumaRow(const uint8_t* frameRow, int16_t* luma, size_t samples) {
    auto fn = [&]<class V>(size_t i) { V::store(luma + i, loadLuma<V, Layout>(frameRow, i)); };
    forEachSpan<L>(0, samples, fn);
}

template <class L, Smoothing Kind>
void smoothLumaAcrossRow(const int16_t* luma, int16_t* across, size_t samples) {
    auto fn = [&]<class V>(size_t i) { V::store(across + i, smoothLumaAcross<V, Kind>(luma, i)); };
    forEachSpan<L>(0, samples, fn);
}

// smoothLuma and computeDetail of one row, from the three rows around it
// (horizontal passes, or luma for the cross); the frame shows the smoothed
// luma or the detail when Shown says so, else both rows are kept.
template <class L, class Layout, Smoothing Kind, ShownStage Shown>
void smoothToDetailRow(const int16_t* up, const int16_t* centre, const int16_t* down, const int16_t* luma,
                       int16_t* smoothed, int16_t* detail, uint8_t* frameRow, size_t samples) {
    auto fn = [&]<class V>(size_t i) {
        const auto s = smoothLuma<V, Kind>(up, centre, down, i);
        if constexpr (Shown == ShownStage::Smoothed) return storeLuma<V, Layout>(frameRow, i, s);
        const auto d = computeDetail<V>(V::load(luma + i), s);
        if constexpr (Shown == ShownStage::Detail) return storeLuma<V, Layout>(frameRow, i, plus128<V>(d));
        V::store(smoothed + i, s);
        V::store(detail + i, d);
    };
    forEachSpan<L>(0, samples, fn);
}

// refineDetail to storeLuma of one row, from the three detail rows around it
// and its smoothed row; ends at the stage Shown names.
template <class L, class Layout, ShownStage Shown>
void detailToFrameRow(const int16_t* up, const int16_t* centre, const int16_t* down, const int16_t* smoothed,
                      uint8_t* frameRow, size_t samples, int16_t threshold, int16_t strength) {
    auto fn = [&]<class V>(size_t i) {
        auto r = refineDetail<V>(up, centre, down, i);
        if constexpr (Shown == ShownStage::Refined) return storeLuma<V, Layout>(frameRow, i, quarterPlus128<V>(r));
        r = coreDetail<V>(r, threshold);
        if constexpr (Shown == ShownStage::Cored) return storeLuma<V, Layout>(frameRow, i, quarterPlus128<V>(r));
        r = scaleDetail<V>(r, strength);
        if constexpr (Shown == ShownStage::Scaled) return storeLuma<V, Layout>(frameRow, i, plus128<V>(r));
        storeLuma<V, Layout>(frameRow, i, recombineLuma<V>(V::load(smoothed + i), r));
    };
    forEachSpan<L>(0, samples, fn);
}

}  // namespace
}  // namespace quillane
