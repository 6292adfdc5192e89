/*
 * Smooths whole luma planes, using the row functions that smoothingRows picks from the kernel
 * table for a smoothing type. Types 0 and 1 go through separable. First, each luma row's
 * horizontal pass is written into the work plane. Next, each smooth row is the vertical pass over
 * three work rows. Last, the whole smooth plane is normalised. The cross reads three luma rows for
 * each output row and needs no work plane.
 */
#include "smoothing.h"

#include "stage_rows.h"

namespace quillane {
namespace {

void separable(const LumaPlane& luma, const LumaPlane& smooth, const LumaPlane& work, const SmoothingRows& rows) {
    const size_t samples = detail::dataSamples(luma);
    detail::writeRows(work, [&](int64_t y, int16_t* out) { rows.horizontal(rowData(luma, y), out, samples); });
    // This runs only after the first writeRows has finished the work plane, guard rows included,
    // so the reads of rows y - 1 and y + 1 at the top and bottom rows find filled rows.
    detail::writeRows(smooth, [&](int64_t y, int16_t* out) {
        rows.vertical(rowData(work, y - 1), rowData(work, y), rowData(work, y + 1), out, samples);
    });
    mapWholePlane(smooth, rows.normalise);
}

}  // namespace

SmoothingRows smoothingRows(int type, const Kernels& kernels) {
    if (type == 0)
        return {kernels.binomialHorizontal, kernels.binomialVertical, kernels.sixteenths, kernels.binomialSmoothDetail};
    if (type == 1) return {kernels.boxHorizontal, kernels.boxVertical, kernels.ninths, kernels.boxSmoothDetail};
    // Any type other than 0 or 1 is the cross. It has no horizontal pass and no normalisation, so
    // those stay null, and smoothLuma never hands this set to separable.
    return {nullptr, kernels.crossSmooth, nullptr, kernels.crossSmoothDetail};
}

void smoothLuma(int type, const LumaPlane& lumaPlane, const LumaPlane& smoothPlane, const LumaPlane& workPlane,
                const Kernels& kernels) {
    if (type == 0)
        smoothBinomial(lumaPlane, smoothPlane, workPlane, kernels);
    else if (type == 1)
        smoothBox(lumaPlane, smoothPlane, workPlane, kernels);
    else
        smoothCross(lumaPlane, smoothPlane, kernels);
}

void smoothBinomial(const LumaPlane& lumaPlane, const LumaPlane& smoothPlane, const LumaPlane& workPlane,
                    const Kernels& kernels) {
    separable(lumaPlane, smoothPlane, workPlane, smoothingRows(0, kernels));
}

void smoothBox(const LumaPlane& lumaPlane, const LumaPlane& smoothPlane, const LumaPlane& workPlane,
               const Kernels& kernels) {
    separable(lumaPlane, smoothPlane, workPlane, smoothingRows(1, kernels));
}

void smoothCross(const LumaPlane& lumaPlane, const LumaPlane& smoothPlane, const Kernels& kernels) {
    const size_t samples = detail::dataSamples(lumaPlane);
    const SmoothingRows rows = smoothingRows(2, kernels);
    detail::writeRows(smoothPlane, [&](int64_t y, int16_t* out) {
        rows.vertical(rowData(lumaPlane, y - 1), rowData(lumaPlane, y), rowData(lumaPlane, y + 1), out, samples);
    });
}

}  // namespace quillane
