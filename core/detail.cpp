/*
 * Runs the detail stages as whole-plane passes over LumaPlanes. Each stage hands one row or span
 * function from the Kernels table to a row walker or to mapWholePlane. The stages pass their
 * results through shared planes, in the order processFrameByStage calls them: compute, refine,
 * core, scale, recombine.
 */
#include "detail.h"

#include "stage_rows.h"

namespace quillane {
namespace {

using detail::laneValue;

// Both inputs are read at the same row y as the output, and only dataSamples(out) samples go to
// the row function, so a and b must hold at least out's blocks per row.
void pairStage(const LumaPlane& a, const LumaPlane& b, const LumaPlane& out, Kernels::PairRow row) {
    const size_t samples = detail::dataSamples(out);
    detail::writeRows(out, [&](int64_t y, int16_t* dst) { row(rowData(a, y), rowData(b, y), dst, samples); });
}

}  // namespace

void computeDetail(const LumaPlane& lumaPlane, const LumaPlane& smoothPlane, const LumaPlane& detailPlane,
                   const Kernels& kernels) {
    pairStage(lumaPlane, smoothPlane, detailPlane, kernels.difference);
}

void refineDetail(const LumaPlane& detailPlane, const LumaPlane& workPlane, const Kernels& kernels) {
    const size_t samples = detail::dataSamples(workPlane);
    detail::writeRows(workPlane, [&](int64_t y, int16_t* out) {
        // Rows y - 1 and y + 1 reach the guard rows -1 and height at the top and bottom of the
        // plane.
        kernels.crossRefine(rowData(detailPlane, y - 1), rowData(detailPlane, y), rowData(detailPlane, y + 1), out,
                            samples);
    });
}

void coreDetail(const LumaPlane& workPlane, int32_t threshold4, const Kernels& kernels) {
    // Every stored sample is cored, the guards included, so the guards stay copies of the samples
    // they mirror.
    mapWholePlane(workPlane, [&](int16_t* s, size_t n) { kernels.core(s, n, laneValue(threshold4)); });
}

void scaleDetail(const LumaPlane& workPlane, int32_t strength, const Kernels& kernels) {
    mapWholePlane(workPlane, [&](int16_t* s, size_t n) { kernels.scale(s, n, laneValue(strength)); });
}

void recombineLuma(const LumaPlane& smoothPlane, const LumaPlane& workPlane, const LumaPlane& detailPlane,
                   const Kernels& kernels) {
    pairStage(smoothPlane, workPlane, detailPlane, kernels.recombine);
}

}  // namespace quillane
