/*
 * Resolves the host's C-interface functions once per process into one shared table, guarded by a
 * three-state flag. The first caller moves the flag from unresolved to resolving, fills the table
 * through HostLibrary, then publishes resolved with release order. Any caller arriving meanwhile
 * spins until resolved. Every caller then reads the same table, completeness flag and first
 * missing name.
 */
#include "host_functions.h"

namespace quillane::avsc {
namespace {

enum : int { kUnresolved, kResolving, kResolved };

// Zero-initialised, so usable before any constructor could run (the Windows
// module runs none).
int state = kUnresolved;
HostFunctions table;
bool complete = false;
const char* firstMissing = "";

void resolve(const void* addressInHost) {
    const HostLibrary library(addressInHost);
    if (!library.found()) return;
    // Set only after the core is found, so a core not found leaves complete false and firstMissing
    // empty. The first null lookup clears it and records its name; later misses leave that name.
    complete = true;
#define QUILLANE_AVSC_RESOLVE(member, name, bytes, result, parameters)                        \
    table.member = reinterpret_cast<decltype(table.member)>(library.lookUp(#name, bytes));   \
    if (table.member == nullptr && complete) {                                              \
        complete = false;                                                                   \
        firstMissing = #name;                                                               \
    }
    QUILLANE_AVSC_HOST_FUNCTIONS(QUILLANE_AVSC_RESOLVE)
#undef QUILLANE_AVSC_RESOLVE
}

}  // namespace

const HostFunctions* hostFunctions(const void* addressInHost, const char*& missing) {
    int expected = kUnresolved;
    // Only one caller can win this exchange, so resolve runs at most once however many threads
    // enter.
    if (__atomic_compare_exchange_n(&state, &expected, kResolving, false, __ATOMIC_ACQUIRE, __ATOMIC_ACQUIRE)) {
        resolve(addressInHost);
        __atomic_store_n(&state, kResolved, __ATOMIC_RELEASE);
    } else {
        // Another host environment is loading the module on another thread right now.
        while (__atomic_load_n(&state, __ATOMIC_ACQUIRE) != kResolved) {
        }
    }
    missing = firstMissing;
    return complete ? &table : nullptr;
}

}  // namespace quillane::avsc
