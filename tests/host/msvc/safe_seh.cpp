#include "safe_seh.h"

#include "system.h"

namespace standin {
namespace {

uint8_t* module = nullptr;
int checked = 0, refused = 0;

#if defined(_M_IX86)
// PE offsets, as documented.
constexpr size_t kNtHeadersOffset = 0x3C;
constexpr size_t kSizeOfImage = 24 + 56;               // in a PE32 optional header
constexpr size_t kDllCharacteristics = 24 + 70;
constexpr size_t kLoadConfigDirectory = 24 + 96 + 8 * 10;
constexpr uint16_t kNoSeh = 0x0400;
constexpr size_t kSeHandlerTable = 64, kSeHandlerCount = 68;  // in the 32-bit load configuration

template <class T>
T at(const uint8_t* base, size_t offset) {
    T value;
    memcpy(&value, base + offset, sizeof value);
    return value;
}

bool listed(uint32_t rva) {
    const uint32_t nt = at<uint32_t>(module, kNtHeadersOffset);
    if (at<uint16_t>(module, nt + kDllCharacteristics) & kNoSeh) return false;
    const uint32_t config = at<uint32_t>(module, nt + kLoadConfigDirectory);
    const uint32_t configSize = at<uint32_t>(module, nt + kLoadConfigDirectory + 4);
    if (config == 0 || configSize < kSeHandlerCount + 4) return false;
    const uint32_t table = at<uint32_t>(module, config + kSeHandlerTable);
    const uint32_t count = at<uint32_t>(module, config + kSeHandlerCount);
    if (table == 0) return false;
    const uint32_t base = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(module));
    for (uint32_t i = 0; i < count; ++i)
        if (at<uint32_t>(module, table - base + 4 * i) == rva) return true;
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
    const uintptr_t end = begin + at<uint32_t>(module, at<uint32_t>(module, kNtHeadersOffset) + kSizeOfImage);
    for (; r != nullptr && reinterpret_cast<uintptr_t>(r) != ~uintptr_t{0}; r = r->next) {
        if (r->handler < begin || r->handler >= end) continue;
        ++checked;
        if (!listed(static_cast<uint32_t>(r->handler - begin))) ++refused;
    }
#endif
}

HandlerCheck exceptionHandlerCheck() { return HandlerCheck{checked, refused}; }

}  // namespace standin
