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

#if defined(_M_IX86)
// 32-bit Windows runs an exception handler of a module only if the module's
// load configuration lists it; without one the linker marks the module as
// having no handlers at all, and a script error thrown through our frames
// would end the host. The linker fills in the table of our handlers.
extern "C" {
extern const void* const __safe_se_handler_table[];
extern const char __safe_se_handler_count;

struct LoadConfig32 {
    uint32_t size, timeDateStamp;
    uint16_t majorVersion, minorVersion;
    uint32_t globalFlagsClear, globalFlagsSet, criticalSectionDefaultTimeout;
    uint32_t deCommitFreeBlockThreshold, deCommitTotalFreeThreshold;
    const void* lockPrefixTable;
    uint32_t maximumAllocationSize, virtualMemoryThreshold, processHeapFlags, processAffinityMask;
    uint16_t csdVersion, dependentLoadFlags;
    const void* editList;
    const void* securityCookie;
    const void* seHandlerTable;
    const void* seHandlerCount;  // the count is the address of the linker's symbol
};
static_assert(sizeof(LoadConfig32) == 72);

extern const LoadConfig32 _load_config_used = {
    sizeof(LoadConfig32), 0, 0, 0, 0, 0, 0, 0, 0, nullptr, 0, 0, 0, 0, 0, 0, nullptr, nullptr,
    __safe_se_handler_table, &__safe_se_handler_count};
}
#endif
