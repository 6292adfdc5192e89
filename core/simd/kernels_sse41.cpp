#include "make_kernels.h"
#include "lanes_sse41.h"
#include "lanes_unrolled.h"

namespace quillane {

// Two registers a vector: measured faster than one, and than four, which
// the sixteen registers of this path cannot hold without spilling. The luma
// cross's smoothing row runs three: type 2 about 2 % faster than with two,
// and 3 % slower with four (alternating_frames).
const Kernels& sse41Kernels() {
    static constexpr Kernels table = makeKernels<UnrolledLanes<Sse41Lanes, 2>, UnrolledLanes<Sse41Lanes, 3>>(Isa::Sse41);
    return table;
}

}  // namespace quillane
