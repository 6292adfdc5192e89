#pragma once

// Fields of a loaded module's PE headers, at their documented offsets.

#include <stddef.h>
#include <stdint.h>

namespace standin {

template <class T>
T readAt(const void* module, size_t offset) {
    T value;
    __builtin_memcpy(&value, static_cast<const uint8_t*>(module) + offset, sizeof value);
    return value;
}

// Offset of the optional header, which follows the NT signature and file header.
inline size_t optionalHeader(const void* module) { return readAt<uint32_t>(module, 0x3C) + 24; }

inline constexpr uint16_t kPe32 = 0x10b, kPe32Plus = 0x20b;

// Data directory `index` (1 imports, 10 load configuration): its address and size.
struct Directory {
    uint32_t rva, size;
};
inline Directory dataDirectory(const void* module, size_t index) {
    const size_t header = optionalHeader(module);
    const size_t first = header + (readAt<uint16_t>(module, header) == kPe32 ? 96 : 112);
    return Directory{readAt<uint32_t>(module, first + 8 * index), readAt<uint32_t>(module, first + 8 * index + 4)};
}

}  // namespace standin
