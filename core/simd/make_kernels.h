/*
 * Fills a Kernels aggregate with the stage_rows templates instantiated for one lane type L, so
 * each ISA file gets its whole table as a constant expression. The packed and planar layouts each
 * get load, store and refine entries.
 */
#pragma once

// Builds the table of one lane type; included by each ISA file only.

#include "kernel_table.h"
#include "stage_rows.h"

namespace quillane {
namespace {

template <class L>
constexpr Kernels makeKernels(Isa isa) {
    // Aggregate initialization is positional, so these entries must stay in the order in which
    // Kernels declares its members.
    return Kernels{
        isa,
        {&loadRow<L, PackedLuma>, &storeRow<L, PackedLuma>, &refineToFrameRow<L, PackedLuma>},
        {&loadRow<L, PlanarLuma>, &storeRow<L, PlanarLuma>, &refineToFrameRow<L, PlanarLuma>},
        &binomialHorizontalRow<L>,
        &boxHorizontalRow<L>,
        &binomialVerticalRow<L>,
        &boxVerticalRow<L>,
        &crossRow<L, 7>,
        &crossRow<L, 5>,
        &differenceRow<L>,
        &recombineRow<L>,
        &sixteenthsSpan<L>,
        &ninthsSpan<L>,
        &coreSpan<L>,
        &scaleSpan<L>,
        &smoothDetailRow<L, 0>,
        &smoothDetailRow<L, 1>,
        &smoothDetailRow<L, 2>,
    };
}

}  // namespace
}  // namespace quillane
