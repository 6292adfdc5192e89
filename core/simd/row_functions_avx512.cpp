#include "make_row_functions.h"
#include "lanes_avx512.h"

namespace quillane {

constexpr RowFunctions avx512RowFunctions = makeRowFunctions<Avx512Lanes>();

}  // namespace quillane
