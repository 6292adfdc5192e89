#include "plugin_memory.h"

#include "system.h"

namespace standin {
namespace {

// The PE structures this needs, at their documented offsets.
constexpr size_t kNtHeadersOffset = 0x3C;       // in the DOS header
constexpr size_t kOptionalHeader = 24;          // from the NT signature
constexpr size_t kDataDirectories32 = 96;       // in a PE32 optional header
constexpr size_t kDataDirectories64 = 112;      // in a PE32+ one
constexpr uint16_t kMagic32 = 0x10b, kMagic64 = 0x20b;
constexpr size_t kImportDirectory = 1;

struct ImportDescriptor {
    uint32_t originalFirstThunk;
    uint32_t timeDateStamp;
    uint32_t forwarderChain;
    uint32_t name;
    uint32_t firstThunk;
};
static_assert(sizeof(ImportDescriptor) == 20);

constexpr int kCapacity = 4096;
struct Block {
    void* address;
    size_t bytes;
};
Block blocks[kCapacity];
int blockCount = 0;
size_t liveBytes = 0, peakBytes = 0;
int busy = 0;

void lock() {
    while (__atomic_exchange_n(&busy, 1, __ATOMIC_ACQUIRE) != 0) {
    }
}
void unlock() { __atomic_store_n(&busy, 0, __ATOMIC_RELEASE); }

void remember(void* address, size_t bytes) {
    if (address == nullptr) return;
    lock();
    if (blockCount == kCapacity) abort();
    blocks[blockCount++] = Block{address, bytes};
    liveBytes += bytes;
    if (liveBytes > peakBytes) peakBytes = liveBytes;
    unlock();
}

// False for memory the plugin did not get from us.
bool forget(void* address) {
    lock();
    bool found = false;
    for (int i = 0; i < blockCount && !found; ++i)
        if (blocks[i].address == address) {
            liveBytes -= blocks[i].bytes;
            blocks[i] = blocks[--blockCount];
            found = true;
        }
    unlock();
    return found;
}

void* __cdecl countedMalloc(size_t bytes) {
    void* p = malloc(bytes);
    remember(p, bytes);
    return p;
}

void* __cdecl countedCalloc(size_t count, size_t size) {
    void* p = calloc(count, size);
    remember(p, count * size);
    return p;
}

void __cdecl countedFree(void* p) {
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

template <class T>
T at(uint8_t* base, size_t offset) {
    T value;
    memcpy(&value, base + offset, sizeof value);
    return value;
}

bool sameText(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if ((*a | 0x20) != (*b | 0x20)) return false;
    return *a == *b;
}

}  // namespace

bool watchPluginMemory(void* module) {
    auto* base = static_cast<uint8_t*>(module);
    const uint32_t nt = at<uint32_t>(base, kNtHeadersOffset);
    const uint16_t magic = at<uint16_t>(base, nt + kOptionalHeader);
    if (magic != (sizeof(void*) == 4 ? kMagic32 : kMagic64)) return false;
    const size_t directories = nt + kOptionalHeader + (magic == kMagic32 ? kDataDirectories32 : kDataDirectories64);
    const uint32_t imports = at<uint32_t>(base, directories + 8 * kImportDirectory);
    int redirected = 0;
    for (auto* d = reinterpret_cast<ImportDescriptor*>(base + imports); d->name != 0; ++d) {
        if (!sameText(reinterpret_cast<const char*>(base + d->name), "msvcrt.dll")) continue;
        auto* names = reinterpret_cast<uintptr_t*>(base + d->originalFirstThunk);
        auto* slots = reinterpret_cast<void**>(base + d->firstThunk);
        for (; *names != 0; ++names, ++slots) {
            if (*names >> (8 * sizeof(uintptr_t) - 1)) continue;  // by ordinal
            const char* name = reinterpret_cast<const char*>(base + *names + 2);
            void* replacement = nullptr;
            if (strcmp(name, "malloc") == 0) replacement = reinterpret_cast<void*>(&countedMalloc);
            if (strcmp(name, "calloc") == 0) replacement = reinterpret_cast<void*>(&countedCalloc);
            if (strcmp(name, "free") == 0) replacement = reinterpret_cast<void*>(&countedFree);
            if (strcmp(name, "realloc") == 0) replacement = reinterpret_cast<void*>(&refusedRealloc);
            if (replacement == nullptr) continue;
            unsigned long previous = 0;
            if (!VirtualProtect(slots, sizeof *slots, kPageReadWrite, &previous)) return false;
            *slots = replacement;
            VirtualProtect(slots, sizeof *slots, previous, &previous);
            ++redirected;
        }
    }
    return redirected > 0;
}

PluginMemory pluginMemory() {
    lock();
    const PluginMemory m{blockCount, liveBytes, peakBytes};
    unlock();
    return m;
}

}  // namespace standin
