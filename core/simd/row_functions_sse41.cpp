#include "deep_lanes_sse41.h"
#include "deep_stage_rows.h"
#include "make_row_functions.h"
#include "lanes_sse41.h"
#include "lanes_unrolled.h"

namespace quillane {

// Two registers a vector: measured faster than one, and than four, which
// the sixteen registers of this path cannot hold without spilling. The luma
// cross's smoothing row runs three on x86-64: type 2 about 2 % faster than
// with two, and 3 % slower with four. 32-bit x86 has eight registers, and
// there it runs one: with two type 2 took 11 % longer, with three 19 %
// (alternating_frames, clang).
#if defined(__x86_64__) || defined(_M_X64)
using CrossLanes = UnrolledLanes<Sse41Lanes, 3>;
#else
using CrossLanes = Sse41Lanes;
#endif

constexpr RowFunctions sse41RowFunctions =
    withDeepRows<Sse41DeepLanes>(makeRowFunctions<UnrolledLanes<Sse41Lanes, 2>, CrossLanes>());

}  // namespace quillane
