#include "make_row_functions.h"
#include "lanes_avx2.h"

namespace quillane {

constexpr RowFunctions avx2RowFunctions = makeRowFunctions<Avx2Lanes>();

}  // namespace quillane
