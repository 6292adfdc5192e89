/*
 * Builds the portable row-function table at compile time, from the scalar and portable deep lane
 * types.
 */
#include "deep_lanes_portable.h"
#include "deep_stage_rows.h"
#include "make_row_functions.h"
#include "lanes_portable.h"

namespace quillane {

constexpr RowFunctions scalarRowFunctions = withDeepRows<ScalarDeepLanes>(makeRowFunctions<ScalarLanes>());

}  // namespace quillane
