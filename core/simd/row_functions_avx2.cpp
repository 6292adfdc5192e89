/*
 * Builds the AVX2 row-function table at compile time from the AVX2 lane types.
 */
#include "deep_lanes_avx2.h"
#include "deep_stage_rows.h"
#include "make_row_functions.h"
#include "lanes_avx2.h"

namespace quillane {

constexpr RowFunctions avx2RowFunctions = withDeepRows<Avx2DeepLanes>(makeRowFunctions<Avx2Lanes>());

}  // namespace quillane
