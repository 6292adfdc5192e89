/*
 * Patches the plugin's import address table so its msvcrt.dll malloc, calloc and free go through
 * counting wrappers and any realloc ends the run. Live blocks sit in a fixed table guarded by one
 * spin lock: remember records each successful allocation and raises the live and peak totals,
 * forget removes a block and lowers the live total, and pluginMemory reads all three under the
 * same lock. watchPluginMemory must run before the plugin allocates, since a block it frees that
 * was never recorded ends the run with status 3.
 */
#include "plugin_memory.h"

#include "pe_image.h"
#include "spin_lock.h"
#include "system.h"

namespace standin {
namespace {

constexpr size_t kImportDirectory = 1;

struct ImportDescriptor {
    uint32_t originalFirstThunk;
    uint32_t timeDateStamp;
    uint32_t forwarderChain;
    uint32_t name;
    uint32_t firstThunk;
};
static_assert(sizeof(ImportDescriptor) == 20);

// At most 4096 blocks may be live at once; one more aborts rather than lose track of a block.
constexpr int kCapacity = 4096;
struct Block {
    void* address;
    size_t bytes;
};
Block blocks[kCapacity];
int blockCount = 0;
size_t liveBytes = 0, peakBytes = 0;
SpinLock counting;

void remember(void* address, size_t bytes) {
    // A failed allocation is not recorded, so a null result never counts as live.
    if (address == nullptr) return;
    const SpinGuard guard(counting);
    if (blockCount == kCapacity) abort();
    blocks[blockCount++] = Block{address, bytes};
    liveBytes += bytes;
    if (liveBytes > peakBytes) peakBytes = liveBytes;
}

// False for memory the plugin did not get from us.
bool forget(void* address) {
    const SpinGuard guard(counting);
    for (int i = 0; i < blockCount; ++i)
        if (blocks[i].address == address) {
            liveBytes -= blocks[i].bytes;
            // The last entry fills the freed slot, so removal is one copy and table order is not
            // kept; lookups scan linearly, so order does not matter.
            blocks[i] = blocks[--blockCount];
            return true;
        }
    return false;
}

void* __cdecl countedMalloc(size_t bytes) {
    void* p = malloc(bytes);
    remember(p, bytes);
    return p;
}

void* __cdecl countedCalloc(size_t count, size_t size) {
    void* p = calloc(count, size);
    // The block is recorded as count times size bytes, e.g. 10 elements of 8 bytes count as 80.
    remember(p, count * size);
    return p;
}

void __cdecl countedFree(void* p) {
    // Freeing null is allowed and leaves the counts untouched.
    if (p == nullptr) return;
    if (!forget(p)) {
        say("FAIL the plugin freed memory it never allocated");
        exit(3);
    }
    free(p);
}

void* __cdecl refusedRealloc(void*, size_t) {
    say("FAIL the plugin called realloc, which it has no use for");
    exit(3);
}

bool sameText(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if ((*a | 0x20) != (*b | 0x20)) return false;
    return *a == *b;
}

}  // namespace

bool watchPluginMemory(void* module) {
    auto* base = static_cast<uint8_t*>(module);
    // The optional header magic must match this build's pointer size, PE32 for 32-bit and PE32+
    // for 64-bit, because thunk entries below are read as uintptr_t.
    if (readAt<uint16_t>(base, optionalHeader(base)) != (sizeof(void*) == 4 ? kPe32 : kPe32Plus)) return false;
    const uint32_t imports = dataDirectory(base, kImportDirectory).rva;
    int redirected = 0;
    // The descriptor array ends at an entry whose name is zero.
    for (auto* d = reinterpret_cast<ImportDescriptor*>(base + imports); d->name != 0; ++d) {
        if (!sameText(reinterpret_cast<const char*>(base + d->name), "msvcrt.dll")) continue;
        // originalFirstThunk holds the name entries and firstThunk the bound addresses; the two
        // lists are walked in step and end at a zero name entry.
        auto* names = reinterpret_cast<uintptr_t*>(base + d->originalFirstThunk);
        auto* slots = reinterpret_cast<void**>(base + d->firstThunk);
        for (; *names != 0; ++names, ++slots) {
            // A set top bit marks an import by ordinal, which has no name to compare.
            if (*names >> (8 * sizeof(uintptr_t) - 1)) continue;  // by ordinal
            // A name entry points at a two-byte hint followed by the name, hence the +2.
            const char* name = reinterpret_cast<const char*>(base + *names + 2);
            void* replacement = nullptr;
            if (strcmp(name, "malloc") == 0) replacement = reinterpret_cast<void*>(&countedMalloc);
            if (strcmp(name, "calloc") == 0) replacement = reinterpret_cast<void*>(&countedCalloc);
            if (strcmp(name, "free") == 0) replacement = reinterpret_cast<void*>(&countedFree);
            if (strcmp(name, "realloc") == 0) replacement = reinterpret_cast<void*>(&refusedRealloc);
            if (replacement == nullptr) continue;
            unsigned long previous = 0;
            // The slot is made writable for the one pointer and its old protection restored; if
            // unprotecting fails, patching stops and the result is false.
            if (!VirtualProtect(slots, sizeof *slots, kPageReadWrite, &previous)) return false;
            *slots = replacement;
            VirtualProtect(slots, sizeof *slots, previous, &previous);
            ++redirected;
        }
    }
    return redirected > 0;
}

PluginMemory pluginMemory() {
    const SpinGuard guard(counting);
    return PluginMemory{blockCount, liveBytes, peakBytes};
}

}  // namespace standin
