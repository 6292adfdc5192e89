#pragma once

// The bytes of the test clips, shared by the driver and the Windows stand-in
// (which has no C++ library): plain arithmetic only.

#include <stdint.h>

namespace quillane::vstest {

// The byte of sample (x, y) of a plane of frame n: a ramp with noise, specks
// and every eighth row a hard edge, so that every stage of the filter has work.
inline uint8_t patternByte(int n, int plane, int x, int y) {
    uint32_t h = static_cast<uint32_t>(n) * 0x9E3779B1u ^ static_cast<uint32_t>(plane) * 0x85EBCA77u ^
                 static_cast<uint32_t>(x) * 0xC2B2AE3Du ^ static_cast<uint32_t>(y) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    const int ramp = (x * 3 + y * 2 + n * 5) & 0xFF;
    const int noise = static_cast<int>(h & 0x1F) - 16;
    int value = (y % 8 == 7 ? 255 - ramp : ramp) + noise;
    if ((h >> 8 & 0x3F) == 0) value = (h >> 14 & 1) ? 255 : 0;
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// Sample (x, y) of a plane of `bits` bits, 8 to 16: the byte above in the
// top eight bits, so the picture is the same at every depth, and noise of
// another plane's bytes in the bits below it.
inline uint16_t patternSample(int n, int plane, int x, int y, int bits) {
    if (bits <= 8) return patternByte(n, plane, x, y);
    const uint32_t low = patternByte(n, plane + 3, x, y) & ((1u << (bits - 8)) - 1u);
    return static_cast<uint16_t>(static_cast<uint32_t>(patternByte(n, plane, x, y)) << (bits - 8) | low);
}

}  // namespace quillane::vstest
