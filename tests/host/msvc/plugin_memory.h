#pragma once

// Counts the plugin's own allocations: its calls to the C runtime's allocation
// functions are redirected, through the module's import table, to counters.
// Whatever the plugin still holds after a refusal or after its clip is
// deleted is a leak.

#include <stddef.h>

namespace standin {

// Redirects the module's msvcrt.dll imports of malloc, calloc, realloc and
// free. False when the module imports none of them from there.
bool watchPluginMemory(void* module);

struct PluginMemory {
    int blocks;    // allocated and not yet freed
    size_t bytes;  // in those blocks
    size_t peakBytes;
};
PluginMemory pluginMemory();

}  // namespace standin
