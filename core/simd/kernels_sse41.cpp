#include "make_kernels.h"
#include "lanes_sse41.h"
#include "lanes_unrolled.h"

namespace quillane {

// Two registers a vector: measured faster than one, and than four, which
// the sixteen registers of this path cannot hold without spilling.
const Kernels& sse41Kernels() {
    static constexpr Kernels table = makeKernels<UnrolledLanes<Sse41Lanes, 2>>(Isa::Sse41);
    return table;
}

}  // namespace quillane
