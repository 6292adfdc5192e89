/*
 * The eight-lane portable table, built by makeKernels over ScalarLanes (PortableLanes<8>) and
 * passed through withDeepRows, is constant-initialized and returned by reference.
 */
#include "deep_lanes_portable.h"
#include "deep_stage_rows.h"
#include "make_kernels.h"
#include "lanes_portable.h"

namespace quillane {

const Kernels& scalarKernels() {
    static constexpr Kernels table = withDeepRows<ScalarDeepLanes>(makeKernels<ScalarLanes>(Isa::Scalar));
    return table;
}

}  // namespace quillane
