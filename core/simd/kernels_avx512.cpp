/*
 * The thirty-two-lane AVX-512 table, built by makeKernels over Avx512Lanes and passed through
 * withDeepRows, is constant-initialized and returned by reference.
 */
#include "deep_lanes_avx512.h"
#include "deep_stage_rows.h"
#include "make_kernels.h"
#include "lanes_avx512.h"

namespace quillane {

const Kernels& avx512Kernels() {
    static constexpr Kernels table = withDeepRows<Avx512DeepLanes>(makeKernels<Avx512Lanes>(Isa::Avx512));
    return table;
}

}  // namespace quillane
