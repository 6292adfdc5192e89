#include "zeroed_memory.h"

// Without a C++ library there is no <cstdlib>; the C runtime still has these.
#if defined(QUILLANE_FREESTANDING)
extern "C" void* calloc(size_t count, size_t size);
extern "C" void free(void* memory);
#else
#include <stdlib.h>
#endif

namespace quillane {

void* allocateZeroed(size_t bytes) { return calloc(bytes, 1); }

void releaseZeroed(void* memory) { free(memory); }

}  // namespace quillane
