// The few symbols code from the host's compiler expects of its runtime
// library, which the DLL does not link: it takes its C runtime from the
// system's msvcrt.dll instead.

#include "fixed_width.h"

extern "C" {

void abort();
void free(void* memory);

// Marks a module that uses floating point; the value is never read.
int _fltused = 0;

// Reached when an exception would leave a noexcept function.
void __std_terminate() { abort(); }
}

// The deleting destructors the compiler makes for every clip class refer to
// it; our one allocated class brings its own pair of allocation functions.
void operator delete(void* memory) noexcept { free(memory); }
void operator delete(void* memory, size_t) noexcept { free(memory); }
