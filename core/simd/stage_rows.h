#pragma once

// The stages over a lane type, and the row functions that chain them. Each
// stage is written once, as a function of the vectors it reads; the row
// functions run the stages in the filter's order over a row and end where the
// frame shows an earlier stage (the debug views). Each ISA file instantiates
// them with its own lane types (which have internal linkage, so every
// instantiation stays private to the file that built it).
//
// Sample counts are multiples of 8. The row functions take the values the
// row pass gives them (luma 0..255 and what follows from it, settings as
// validated), where the forms of reachable_forms.h hold.
//
// Scratch rows are 64-byte aligned, with a guard block before and after
// their data and room for a whole vector of any path on either side
// (RowScratch): loops over scratch rows alone run whole vectors past the
// data. Loops that touch a frame row stop at its last sample and hand the
// rest of the row to the narrower sibling `Narrow`.

#include "fixed_width.h"
#include "row_functions.h"
#include "reachable_forms.h"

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
    static constexpr size_t kBytesPerSample = 2;
    template <class V>
    static typename V::Vec load(const uint8_t* row, size_t i) { return V::loadLumaBytes(row + 2 * i); }
    template <class V>
    static void store(uint8_t* row, size_t i, typename V::Vec v) { V::storeLumaBytes(row + 2 * i, v); }
    template <class V>
    static void storeClamped(uint8_t* row, size_t i, typename V::Vec v) { V::storeLumaBytesClamped(row + 2 * i, v); }
};

struct PlanarLuma {
    static constexpr size_t kBytesPerSample = 1;
    template <class V>
    static typename V::Vec load(const uint8_t* row, size_t i) { return V::loadPlanarLuma(row + i); }
    template <class V>
    static void store(uint8_t* row, size_t i, typename V::Vec v) { V::storePlanarLuma(row + i, v); }
    template <class V>
    static void storeClamped(uint8_t* row, size_t i, typename V::Vec v) { V::storePlanarLumaClamped(row + i, v); }
};

enum class Smoothing { Binomial, Box, Cross };

// ---- The stages, a vector at a time ----

template <class V, class Layout>
typename V::Vec loadLuma(const uint8_t* frameRow, size_t i) {
    return Layout::template load<V>(frameRow, i);
}

// The weights (1, 2, 1) or (1, 1, 1) of the separable kernels, wrapping.
template <class V, Smoothing Kind>
typename V::Vec weightedSum(typename V::Vec before, typename V::Vec centre, typename V::Vec after) {
    const auto sides = V::add(before, after);
    return V::add(sides, Kind == Smoothing::Binomial ? V::add(centre, centre) : centre);
}

// The vertical pass of the separable kernels over three luma rows.
template <class V, Smoothing Kind>
typename V::Vec smoothLumaDown(const int16_t* up, const int16_t* centre, const int16_t* down, ptrdiff_t i) {
    return weightedSum<V, Kind>(V::load(up + i), V::load(centre + i), V::load(down + i));
}

// The horizontal passes over vertical sums v, and the normalisations. The
// binomial kernel adds the pair sums v(x - 1) + v(x) and v(x) + v(x + 1),
// each made once and used by two samples (walkWithPairSums), and reads its
// sum over 16 as unsigned; the box adds three and takes ninthsScale.
template <class V>
typename V::Vec smoothLumaAcrossPairs(typename V::Vec pairBefore, typename V::Vec pairAfter) {
    return V::srli(V::add(pairBefore, pairAfter), 4);
}

template <class V>
typename V::Vec smoothLumaAcrossThree(typename V::Vec left, typename V::Vec centre, typename V::Vec right) {
    return ninthOfLumaSum<V>(weightedSum<V, Smoothing::Box>(left, centre, right));
}

// crossTrimmedSum(centre, left, right, up, down) of rows within -255..255.
template <class V>
typename V::Vec crossSum(const int16_t* up, const int16_t* centre, const int16_t* down, size_t i) {
    return middleThreeSum<V>(V::load(centre + i), V::loadu(centre + i - 1), V::loadu(centre + i + 1),
                             V::load(up + i), V::load(down + i));
}

template <class V>
typename V::Vec smoothLumaCross(const int16_t* up, const int16_t* centre, const int16_t* down, size_t i) {
    return thirdOfLumaSum<V>(crossSum<V>(up, centre, down, i));
}

template <class V>
typename V::Vec computeDetail(typename V::Vec luma, typename V::Vec smoothed) { return V::sub(luma, smoothed); }

template <class V>
typename V::Vec refineDetail(const int16_t* up, const int16_t* centre, const int16_t* down, size_t i) {
    return fourThirdsOfDetailSum<V>(crossSum<V>(up, centre, down, i));
}

// Keeps samples whose magnitude exceeds the threshold, clears the rest.
template <class V>
typename V::Vec coreDetail(typename V::Vec refined, int16_t threshold) {
    return keepBeyondThreshold<V>(refined, threshold);
}

// coreDetail, then (r * strength, low 16 bits) >> 5, arithmetic.
template <class V>
typename V::Vec coreAndScaleDetail(typename V::Vec refined, int16_t threshold, int16_t strength) {
    return V::srai(productBeyondThreshold<V>(refined, threshold, strength), 5);
}

// clamp(sat(smoothed + scaled), 0, 255) into the frame; 0..255 plus
// -1024..1023 cannot saturate.
template <class V, class Layout>
void recombineLuma(uint8_t* frameRow, size_t i, typename V::Vec smoothed, typename V::Vec scaled) {
    Layout::template storeClamped<V>(frameRow, i, V::add(smoothed, scaled));
}

// The encodings of the views, in 16 bits; the store keeps the low byte.
template <class V>
typename V::Vec asIs(typename V::Vec s) { return s; }
template <class V>
typename V::Vec plus128(typename V::Vec s) { return V::add(s, V::set1(128)); }
template <class V>
typename V::Vec quarterPlus128(typename V::Vec s) { return V::add(V::srai(s, 2), V::set1(128)); }

template <class V, class Layout>
void storeLuma(uint8_t* frameRow, size_t i, typename V::Vec v) {
    Layout::template store<V>(frameRow, i, v);
}

// ---- The row functions ----
//
// Each is flattened: every stage inlines into its loop even when a vector
// spans several registers (UnrolledLanes), where the compiler would
// otherwise call the stages and pass vectors through memory.

template <class L, class Layout>
[[gnu::flatten]]
void loadLumaRow(const uint8_t* frameRow, int16_t* luma, size_t samples) {
    auto fn = [&]<class V>(size_t i) { V::store(luma + i, loadLuma<V, Layout>(frameRow, i)); };
    forEachSpan<L>(0, samples, fn);
}

// A row kept in the scratch shown in the frame, in one of the view encodings.
template <class L, class Layout, ShownStage Shown>
[[gnu::flatten]]
void showRow(const int16_t* row, uint8_t* frameRow, size_t samples) {
    auto fn = [&]<class V>(size_t i) {
        const auto v = V::load(row + i);
        storeLuma<V, Layout>(frameRow, i, Shown == ShownStage::Smoothed ? asIs<V>(v) : plus128<V>(v));
    };
    forEachSpan<L>(0, samples, fn);
}

// Whole vectors over a scratch row: step(i, left, here, right) for each
// vector start i, with here = at(i) and the vectors one sample back and one
// on, shifted in from at(i - kLanes) and at(i + kLanes) kept in registers.
// Past the last vector only the right guard's first sample counts.
template <class L, class At, class Step>
void walkWithNeighbours(size_t samples, At at, Step step) {
    constexpr ptrdiff_t kLanes = L::kLanes;
    const auto end = static_cast<ptrdiff_t>(samples);
    auto before = at(-kLanes);
    auto here = at(0);
    ptrdiff_t i = 0;
    for (; i + kLanes < end; i += kLanes) {
        const auto after = at(i + kLanes);
        step(i, L::alignLeft(before, here), here, L::alignRight(here, after));
        before = here;
        here = after;
    }
    step(i, L::alignLeft(before, here), here, L::alignRight(here, at(end)));
}

// As walkWithNeighbours, with step(i, pairBefore, pairAfter): the sums of
// each sample and the one before, and of each sample and the one after.
template <class L, class At, class Step>
void walkWithPairSums(size_t samples, At at, Step step) {
    constexpr ptrdiff_t kLanes = L::kLanes;
    const auto end = static_cast<ptrdiff_t>(samples);
    auto here = at(0);
    auto pairs = L::add(L::alignLeft(at(-kLanes), here), here);
    auto pairsWith = [&](typename L::Vec after) { return L::add(L::alignLeft(here, after), after); };
    ptrdiff_t i = 0;
    for (; i + kLanes < end; i += kLanes) {
        const auto after = at(i + kLanes);
        const auto pairsAfter = pairsWith(after);
        step(i, pairs, L::alignRight(pairs, pairsAfter));
        here = after;
        pairs = pairsAfter;
    }
    step(i, pairs, L::alignRight(pairs, pairsWith(at(end))));
}

// smoothLuma and computeDetail of one row, from the luma rows around it, into
// the smoothed and detail rows; the frame then shows either row when Shown
// says so. The separable kernels take their horizontal neighbours from the
// vertical sums of the vectors on either side; the cross, where the lanes
// shift cheaply, from the luma vectors on either side.
template <class L, class Layout, Smoothing Kind, ShownStage Shown>
[[gnu::flatten]]
void smoothToDetailRow(const int16_t* up, const int16_t* centre, const int16_t* down, int16_t* smoothed,
                       int16_t* detail, uint8_t* frameRow, size_t samples) {
    using Vec = typename L::Vec;
    auto keep = [&](ptrdiff_t i, Vec luma, Vec s) {
        L::store(smoothed + i, s);
        L::store(detail + i, computeDetail<L>(luma, s));
    };
    if constexpr (Kind == Smoothing::Binomial) {
        walkWithPairSums<L>(
            samples, [&](ptrdiff_t i) { return smoothLumaDown<L, Kind>(up, centre, down, i); },
            [&](ptrdiff_t i, Vec pairBefore, Vec pairAfter) {
                keep(i, L::load(centre + i), smoothLumaAcrossPairs<L>(pairBefore, pairAfter));
            });
    } else if constexpr (Kind == Smoothing::Box) {
        walkWithNeighbours<L>(
            samples, [&](ptrdiff_t i) { return smoothLumaDown<L, Kind>(up, centre, down, i); },
            [&](ptrdiff_t i, Vec left, Vec here, Vec right) {
                keep(i, L::load(centre + i), smoothLumaAcrossThree<L>(left, here, right));
            });
    } else if constexpr (L::kAlignsCheaperThanLoads) {
        walkWithNeighbours<L>(
            samples, [&](ptrdiff_t i) { return L::load(centre + i); },
            [&](ptrdiff_t i, Vec left, Vec here, Vec right) {
                keep(i, here, thirdOfLumaSum<L>(middleThreeSum<L>(here, left, right, L::load(up + i), L::load(down + i))));
            });
    } else {
        for (size_t i = 0; i < samples; i += L::kLanes)
            keep(static_cast<ptrdiff_t>(i), L::load(centre + i), smoothLumaCross<L>(up, centre, down, i));
    }
    if constexpr (Shown == ShownStage::Smoothed) showRow<L, Layout, Shown>(smoothed, frameRow, samples);
    if constexpr (Shown == ShownStage::Detail) showRow<L, Layout, Shown>(detail, frameRow, samples);
}

// Asks for the 64-byte line of a frame row that holds sample i, once per
// line. The frame streams from memory; fetched while a row is computed, it
// waits in the caches when it is loaded.
template <class Layout>
void prefetchFrameLine(const uint8_t* row, size_t i) {
    const size_t byte = i * Layout::kBytesPerSample;
    if (byte % 64 == 0) __builtin_prefetch(row + byte, 0, 3);
}

// refineDetail to storeLuma of one row, from the three detail rows around it
// and its smoothed row; ends at the stage Shown names. Loads the row ahead
// on the way when there is one.
template <class L, class Layout, ShownStage Shown>
[[gnu::flatten]]
void detailToFrameRow(const int16_t* up, const int16_t* centre, const int16_t* down, const int16_t* smoothed,
                      uint8_t* frameRow, const LumaAhead& ahead, const uint8_t* comingRow, size_t samples,
                      int16_t threshold, int16_t strength) {
    auto fn = [&]<class V>(size_t i) {
        prefetchFrameLine<Layout>(comingRow, i);
        auto r = refineDetail<V>(up, centre, down, i);
        if constexpr (Shown == ShownStage::Refined) return storeLuma<V, Layout>(frameRow, i, quarterPlus128<V>(r));
        if constexpr (Shown == ShownStage::Cored)
            return storeLuma<V, Layout>(frameRow, i, quarterPlus128<V>(coreDetail<V>(r, threshold)));
        const auto scaled = coreAndScaleDetail<V>(r, threshold, strength);
        if constexpr (Shown == ShownStage::Scaled) return storeLuma<V, Layout>(frameRow, i, plus128<V>(scaled));
        recombineLuma<V, Layout>(frameRow, i, V::load(smoothed + i), scaled);
    };
    if (ahead.frameRow == nullptr) return forEachSpan<L>(0, samples, fn);
    // Copies: a byte store may alias ahead, which would be read again after each.
    const uint8_t* const aheadRow = ahead.frameRow;
    int16_t* const aheadLuma = ahead.luma;
    auto loading = [&]<class V>(size_t i) {
        V::store(aheadLuma + i, loadLuma<V, Layout>(aheadRow, i));
        fn.template operator()<V>(i);
    };
    forEachSpan<L>(0, samples, loading);
}

}  // namespace
}  // namespace quillane
