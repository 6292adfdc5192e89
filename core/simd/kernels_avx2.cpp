/*
 * The AVX2 table, built by makeKernels over Avx2Lanes and passed through withDeepRows, is
 * constant-initialized, so the returned reference stays valid.
 */
#include "deep_lanes_avx2.h"
#include "deep_stage_rows.h"
#include "make_kernels.h"
#include "lanes_avx2.h"

namespace quillane {

const Kernels& avx2Kernels() {
    static constexpr Kernels table = withDeepRows<Avx2DeepLanes>(makeKernels<Avx2Lanes>(Isa::Avx2));
    return table;
}

}  // namespace quillane
