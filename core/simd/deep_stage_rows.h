#pragma once

// The stages for luma deeper than 8 bits over a 32-bit lane type, and the row
// functions that chain them, as stage_rows.h does for 8-bit luma (whose
// walks over a row this reuses). Every stage is the 8-bit filter's formula
// on exact integers:
//   smoothing  floor(sum / 16) of the binomial sum, floor((sum + 4) / 9) of
//              the box sum, floor((t + 1) / 3) of the cross's trimmed sum t
//              (what the 8-bit lanes compute on luma);
//   refinement thirdsScale(t, 5) with nothing wrapping or saturating;
//   coring     |r| > threshold4 * 2^(depth - 8); scaling floor(r * strength / 32);
//   output     clamp(smoothed + scaled, 0, 2^depth - 1);
//   views      as at 8 bits around 2^(depth - 1) instead of 128, modulo 2^depth.
// Scratch rows are as stage_rows.h describes, with 32-bit samples.

#include "deep_rows.h"
#include "fixed_width.h"
#include "reachable_forms.h"
#include "stage_rows.h"

namespace quillane {
namespace {

// 16-bit little-endian frame samples, for prefetchFrameLine.
struct DeepLuma {
    static constexpr size_t kBytesPerSample = 2;
};

// ---- The stages, a vector at a time ----

// The vertical pass of the separable kernels over three luma rows.
template <class V, Smoothing Kind>
typename V::Vec deepSmoothDown(const int32_t* up, const int32_t* centre, const int32_t* down, ptrdiff_t i) {
    return weightedSum<V, Kind>(V::load(up + i), V::load(centre + i), V::load(down + i));
}

template <class V>
typename V::Vec deepBinomialAcross(typename V::Vec pairBefore, typename V::Vec pairAfter) {
    return V::srli(V::add(pairBefore, pairAfter), 4);
}

template <class V>
typename V::Vec deepBoxAcross(typename V::Vec left, typename V::Vec centre, typename V::Vec right) {
    return V::ninthOf(V::add(weightedSum<V, Smoothing::Box>(left, centre, right), V::set1(4)));
}

template <class V>
typename V::Vec deepCrossSum(const int32_t* up, const int32_t* centre, const int32_t* down, size_t i) {
    return middleThreeSum<V>(V::load(centre + i), V::loadu(centre + i - 1), V::loadu(centre + i + 1),
                             V::load(up + i), V::load(down + i));
}

// floor((t + 1) / 3): the nearest integer to the mean of the middle three.
template <class V>
typename V::Vec deepCrossOfSum(typename V::Vec t) {
    return V::thirdOf(V::add(t, V::set1(1)));
}

// thirdsScale(t, 5) of the detail's trimmed sum, exact in 32 bits.
template <class V>
typename V::Vec deepRefine(const int32_t* up, const int32_t* centre, const int32_t* down, size_t i) {
    return fourThirdsOfDetailSum<V>(deepCrossSum<V>(up, centre, down, i));
}

// Coring and scaling's product in one step: r * strength where |r| > threshold, else 0.
template <class V>
typename V::Vec deepCoredProduct(typename V::Vec r, const DeepLevels& levels) {
    return V::mulloWhereAbove(V::abs(r), V::set1(levels.threshold), r, V::set1(levels.strength));
}

// Coring alone, for its view: the product with a strength of 1.
template <class V>
typename V::Vec deepCore(typename V::Vec r, const DeepLevels& levels) {
    return deepCoredProduct<V>(r, DeepLevels{levels.threshold, 1, levels.largest, levels.midGrey});
}

// A view's sample: v around mid-grey, modulo 2^depth.
template <class V>
typename V::Vec aroundMidGrey(typename V::Vec v, const DeepLevels& levels) {
    return V::andBits(V::add(v, V::set1(levels.midGrey)), V::set1(levels.largest));
}

// ---- The row functions ----

template <class L>
[[gnu::flatten]]
void deepLoadLumaRow(const uint8_t* frameRow, int32_t* luma, size_t samples) {
    auto fn = [&]<class V>(size_t i) { V::store(luma + i, V::loadSamples(frameRow + 2 * i)); };
    forEachSpan<L>(0, samples, fn);
}

// A scratch row shown in the frame: the smoothed luma as it is, the detail around mid-grey.
template <class L, ShownStage Shown>
[[gnu::flatten]]
void deepShowRow(const int32_t* row, uint8_t* frameRow, size_t samples, const DeepLevels& levels) {
    auto fn = [&]<class V>(size_t i) {
        const auto v = V::load(row + i);
        V::storeSamples(frameRow + 2 * i, Shown == ShownStage::Smoothed ? V::andBits(v, V::set1(levels.largest))
                                                                        : aroundMidGrey<V>(v, levels));
    };
    forEachSpan<L>(0, samples, fn);
}

template <class L, Smoothing Kind, ShownStage Shown>
[[gnu::flatten]]
void deepSmoothToDetailRow(const int32_t* up, const int32_t* centre, const int32_t* down, int32_t* smoothed,
                           int32_t* detail, uint8_t* frameRow, size_t samples, const DeepLevels& levels) {
    using Vec = typename L::Vec;
    auto keep = [&](ptrdiff_t i, Vec luma, Vec s) {
        if constexpr (Shown == ShownStage::Smoothed) L::store(smoothed + i, s);
        L::store(detail + i, L::sub(luma, s));
    };
    auto down3 = [&](ptrdiff_t i) { return deepSmoothDown<L, Kind>(up, centre, down, i); };
    if constexpr (Kind == Smoothing::Binomial) {
        walkWithPairSums<L>(samples, down3, [&](ptrdiff_t i, Vec pairBefore, Vec pairAfter) {
            keep(i, L::load(centre + i), deepBinomialAcross<L>(pairBefore, pairAfter));
        });
    } else if constexpr (Kind == Smoothing::Box) {
        walkWithNeighbours<L>(samples, down3, [&](ptrdiff_t i, Vec left, Vec here, Vec right) {
            keep(i, L::load(centre + i), deepBoxAcross<L>(left, here, right));
        });
    } else if constexpr (L::kAlignsCheaperThanLoads) {
        walkWithNeighbours<L>(
            samples, [&](ptrdiff_t i) { return L::load(centre + i); },
            [&](ptrdiff_t i, Vec left, Vec here, Vec right) {
                const Vec t = middleThreeSum<L>(here, left, right, L::load(up + i), L::load(down + i));
                keep(i, here, deepCrossOfSum<L>(t));
            });
    } else {
        for (size_t i = 0; i < samples; i += L::kLanes)
            keep(static_cast<ptrdiff_t>(i), L::load(centre + i), deepCrossOfSum<L>(deepCrossSum<L>(up, centre, down, i)));
    }
    if constexpr (Shown == ShownStage::Smoothed) deepShowRow<L, Shown>(smoothed, frameRow, samples, levels);
    if constexpr (Shown == ShownStage::Detail) deepShowRow<L, Shown>(detail, frameRow, samples, levels);
}

template <class L, ShownStage Shown>
[[gnu::flatten]]
void deepDetailToFrameRow(const int32_t* up, const int32_t* centre, const int32_t* down, const int32_t* luma,
                          uint8_t* frameRow, const uint8_t* comingRow, size_t samples, const DeepLevels& levels) {
    auto fn = [&]<class V>(size_t i) {
        prefetchFrameLine<DeepLuma>(comingRow, i);
        uint8_t* const to = frameRow + 2 * i;
        const auto r = deepRefine<V>(up, centre, down, i);
        if constexpr (Shown == ShownStage::Refined) return V::storeSamples(to, aroundMidGrey<V>(V::srai(r, 2), levels));
        if constexpr (Shown == ShownStage::Cored)
            return V::storeSamples(to, aroundMidGrey<V>(V::srai(deepCore<V>(r, levels), 2), levels));
        const auto scaled = V::srai(deepCoredProduct<V>(r, levels), 5);
        if constexpr (Shown == ShownStage::Scaled) return V::storeSamples(to, aroundMidGrey<V>(scaled, levels));
        const auto smoothed = V::sub(V::load(luma + i), V::load(centre + i));
        V::storeSamplesClamped(to, V::add(smoothed, scaled), V::set1(levels.largest));
    };
    forEachSpan<L>(0, samples, fn);
}

// ---- The table ----

template <class L, Smoothing Kind>
constexpr void fillDeepSmoothToDetail(DeepRows::SmoothToDetail (&rows)[DeepRows::kShownStages]) {
    for (auto& row : rows) row = &deepSmoothToDetailRow<L, Kind, ShownStage::Output>;
    rows[static_cast<int>(ShownStage::Smoothed)] = &deepSmoothToDetailRow<L, Kind, ShownStage::Smoothed>;
    rows[static_cast<int>(ShownStage::Detail)] = &deepSmoothToDetailRow<L, Kind, ShownStage::Detail>;
}

template <class L>
constexpr DeepRows makeDeepRows() {
    DeepRows rows{};
    rows.loadLuma = &deepLoadLumaRow<L>;
    fillDeepSmoothToDetail<L, Smoothing::Binomial>(rows.smoothToDetail[0]);
    fillDeepSmoothToDetail<L, Smoothing::Box>(rows.smoothToDetail[1]);
    fillDeepSmoothToDetail<L, Smoothing::Cross>(rows.smoothToDetail[2]);
    rows.detailToFrame[static_cast<int>(ShownStage::Refined)] = &deepDetailToFrameRow<L, ShownStage::Refined>;
    rows.detailToFrame[static_cast<int>(ShownStage::Cored)] = &deepDetailToFrameRow<L, ShownStage::Cored>;
    rows.detailToFrame[static_cast<int>(ShownStage::Scaled)] = &deepDetailToFrameRow<L, ShownStage::Scaled>;
    rows.detailToFrame[static_cast<int>(ShownStage::Output)] = &deepDetailToFrameRow<L, ShownStage::Output>;
    return rows;
}

// A path's table with its deep rows added: lane type DeepL.
template <class DeepL>
constexpr RowFunctions withDeepRows(RowFunctions table) {
    table.deep = makeDeepRows<DeepL>();
    return table;
}

}  // namespace
}  // namespace quillane
