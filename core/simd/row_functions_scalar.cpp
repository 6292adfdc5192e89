#include "make_row_functions.h"
#include "lanes_portable.h"

namespace quillane {

constexpr RowFunctions scalarRowFunctions = makeRowFunctions<ScalarLanes>();

}  // namespace quillane
