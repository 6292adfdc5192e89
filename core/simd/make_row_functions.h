#pragma once

// Builds the table of one lane type; included by each path's file only.

#include "instruction_sets.h"
#include "stage_rows.h"

namespace quillane {
namespace {

constexpr int index(ShownStage shown) { return static_cast<int>(shown); }

template <class L, class Layout, Smoothing Kind>
constexpr void fillSmoothToDetail(RowFunctions::SmoothToDetail (&rows)[RowFunctions::kShownStages]) {
    for (auto& row : rows) row = &smoothToDetailRow<L, Layout, Kind, ShownStage::Output>;
    rows[index(ShownStage::Smoothed)] = &smoothToDetailRow<L, Layout, Kind, ShownStage::Smoothed>;
    rows[index(ShownStage::Detail)] = &smoothToDetailRow<L, Layout, Kind, ShownStage::Detail>;
}

template <class L, class Layout, class CrossL>
constexpr RowFunctions::FrameRows makeFrameRows() {
    RowFunctions::FrameRows rows{};
    rows.loadLuma = &loadLumaRow<L, Layout>;
    rows.refinementLoadsAhead = Layout::kBytesPerSample == 1 || L::kLoadsAheadOfPackedRows;
    fillSmoothToDetail<L, Layout, Smoothing::Binomial>(rows.smoothToDetail[0]);
    fillSmoothToDetail<L, Layout, Smoothing::Box>(rows.smoothToDetail[1]);
    fillSmoothToDetail<CrossL, Layout, Smoothing::Cross>(rows.smoothToDetail[2]);
    rows.detailToFrame[index(ShownStage::Refined)] = &detailToFrameRow<L, Layout, ShownStage::Refined>;
    rows.detailToFrame[index(ShownStage::Cored)] = &detailToFrameRow<L, Layout, ShownStage::Cored>;
    rows.detailToFrame[index(ShownStage::Scaled)] = &detailToFrameRow<L, Layout, ShownStage::Scaled>;
    rows.detailToFrame[index(ShownStage::Output)] = &detailToFrameRow<L, Layout, ShownStage::Output>;
    return rows;
}

// CrossL: the lanes of the luma cross's smoothing row, where a path runs it
// faster on other lanes than the rest.
template <class L, class CrossL = L>
constexpr RowFunctions makeRowFunctions() {
    RowFunctions table{};
    table.packed = makeFrameRows<L, PackedLuma, CrossL>();
    table.planar = makeFrameRows<L, PlanarLuma, CrossL>();
    return table;
}

}  // namespace
}  // namespace quillane
