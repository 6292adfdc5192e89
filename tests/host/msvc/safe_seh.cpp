/*
 * Records the plugin's base address and, on 32-bit x86, walks this thread's exception registration
 * chain from fs:0, counting each handler inside the plugin's image and each one its load
 * configuration does not list. watchExceptionHandlers must come first; until then a check does
 * nothing. checked and refused accumulate over all checks and exceptionHandlerCheck returns them;
 * on other targets the walk compiles away and both stay zero.
 */
#include "safe_seh.h"

#include "pe_image.h"
#include "system.h"

namespace standin {
namespace {

uint8_t* module = nullptr;
int checked = 0, refused = 0;

#if defined(_M_IX86)
// In a PE32 optional header, and in the 32-bit load configuration.
constexpr size_t kSizeOfImage = 56, kDllCharacteristics = 70;
constexpr size_t kLoadConfigDirectory = 10;
constexpr uint16_t kNoSeh = 0x0400;
constexpr size_t kSeHandlerTable = 64, kSeHandlerCount = 68;

bool listed(uint32_t rva) {
    // A module flagged as having no handlers lists none, so any handler found inside it is
    // refused.
    if (readAt<uint16_t>(module, optionalHeader(module) + kDllCharacteristics) & kNoSeh) return false;
    const Directory config = dataDirectory(module, kLoadConfigDirectory);
    // The configuration must reach past the four-byte count field at offset 68, or no table can be
    // read.
    if (config.rva == 0 || config.size < kSeHandlerCount + 4) return false;
    const uint32_t table = readAt<uint32_t>(module, config.rva + kSeHandlerTable);
    const uint32_t count = readAt<uint32_t>(module, config.rva + kSeHandlerCount);
    if (table == 0) return false;
    // The table field holds an absolute address; subtracting the load address makes it an offset
    // into the module for readAt.
    const uint32_t base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(module));
    for (uint32_t i = 0; i < count; ++i)
        if (readAt<uint32_t>(module, table - base + 4 * i) == rva) return true;
    return false;
}
#endif

}  // namespace

void watchExceptionHandlers(void* m) { module = static_cast<uint8_t*>(m); }

void checkExceptionHandlers() {
#if defined(_M_IX86)
    if (module == nullptr) return;
    struct Registration {
        Registration* next;
        uintptr_t handler;
    };
    Registration* r = nullptr;
    __asm__ volatile("movl %%fs:0, %0" : "=r"(r));
    const uintptr_t begin = reinterpret_cast<uintptr_t>(module);
    const uintptr_t end = begin + readAt<uint32_t>(module, optionalHeader(module) + kSizeOfImage);
    // The chain ends at a null pointer or at the all-ones end marker.
    for (; r != nullptr && reinterpret_cast<uintptr_t>(r) != ~uintptr_t{0}; r = r->next) {
        // Handlers outside the plugin's image, such as the host's own, are skipped and not
        // counted.
        if (r->handler < begin || r->handler >= end) continue;
        ++checked;
        if (!listed(static_cast<uint32_t>(r->handler - begin))) ++refused;
    }
#endif
}

HandlerCheck exceptionHandlerCheck() { return HandlerCheck{checked, refused}; }

}  // namespace standin
