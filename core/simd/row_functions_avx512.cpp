/*
 * Builds the AVX-512 row-function table at compile time from the AVX-512 lane types.
 */
#include "deep_lanes_avx512.h"
#include "deep_stage_rows.h"
#include "make_row_functions.h"
#include "lanes_avx512.h"

namespace quillane {

constexpr RowFunctions avx512RowFunctions = withDeepRows<Avx512DeepLanes>(makeRowFunctions<Avx512Lanes>());

}  // namespace quillane
