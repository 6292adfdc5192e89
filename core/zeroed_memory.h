#pragma once

#include "fixed_width.h"

namespace quillane {

// Zero-filled bytes from the C library's allocator (in the plugin DLL, the
// system's msvcrt.dll); null when they cannot be had.
void* allocateZeroed(size_t bytes);
void releaseZeroed(void* memory);

}  // namespace quillane
