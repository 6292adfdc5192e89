/*
 * Sizes, allocates and addresses the padded 16-bit planes the stages work in. Each row holds n =
 * width / 8 data blocks between two guard blocks, and a guard row sits above and below the image,
 * so kernels can read one block or one row past an edge. createLumaPlane over-allocates and aligns
 * by hand. rowData turns a row index from -1 to height into an address, and the fill functions
 * copy edge samples into the guards. PlaneSet owns four planes and leaves them all empty when any
 * creation fails.
 */
#include "luma_plane.h"

#include "zeroed_memory.h"

namespace quillane {
namespace {

bool mulFits(size_t a, size_t b, size_t& out) {
    // Dividing instead of multiplying detects the overflow before it happens. A zero factor always
    // fits.
    if (a != 0 && b > SIZE_MAX / a) return false;
    out = a * b;
    return true;
}

bool addFits(size_t a, size_t b, size_t& out) {
    // SIZE_MAX - a cannot wrap, so any b above it means a + b would.
    if (b > SIZE_MAX - a) return false;
    out = a + b;
    return true;
}

}  // namespace

bool lumaPlaneBytes(uint32_t width, uint32_t height, size_t& bytes) {
    size_t blocksPerRow = 0, rows = 0, stride = 0;
    // Example: width 21 and height 10 give 2 + 2 = 4 blocks per row, 64 bytes per row, and 12
    // rows, so 768 bytes in total. The last 5 samples of each row get no block.
    return addFits(width / kBlockSamples, 2, blocksPerRow) &&
           addFits(height, 2, rows) &&
           mulFits(blocksPerRow, kBlockBytes, stride) &&
           mulFits(stride, rows, bytes);
}

bool createLumaPlane(LumaPlane& plane, uint32_t width, uint32_t height) {
    plane = LumaPlane{};
    size_t bytes = 0, padded = 0;
    // malloc guarantees only 8-byte alignment on 32-bit targets: over-allocate and align by hand.
    if (!lumaPlaneBytes(width, height, bytes) || !addFits(bytes, kBlockBytes, padded)) return false;
    void* raw = allocateZeroed(padded);
    if (raw == nullptr) return false;
    const auto address = reinterpret_cast<uintptr_t>(raw);
    // This rounds up to the next multiple of 16 and moves the start at most 15 bytes, which the
    // extra kBlockBytes in padded covers.
    const uintptr_t aligned = (address + kBlockBytes - 1) & ~uintptr_t{kBlockBytes - 1};

    plane.allocation = raw;
    plane.width = width;
    plane.height = height;
    plane.blocks = width / kBlockSamples;
    plane.blocksPerRow = plane.blocks + 2;
    plane.strideSamples = plane.blocksPerRow * kBlockSamples;
    // The first block of the aligned storage is the left guard of row -1, so reference is sample
    // (0, -1) and storage() gives back aligned.
    plane.reference = reinterpret_cast<int16_t*>(aligned) + kBlockSamples;
    return true;
}

void releaseLumaPlane(LumaPlane& plane) {
    releaseZeroed(plane.allocation);
    plane = LumaPlane{};
}

int16_t* rowData(const LumaPlane& plane, int64_t y) {
    // Adding 1 to y puts guard row -1 at offset zero. Example: with stride 32, y = 2 gives
    // reference + 96.
    return plane.reference + static_cast<size_t>(y + 1) * plane.strideSamples;
}

void fillGuardBlocks(const LumaPlane& plane, int64_t y) {
    if (plane.blocks == 0) return;
    int16_t* row = rowData(plane, y);
    const int16_t first = row[0];
    const int16_t last = row[plane.blocks * kBlockSamples - 1];
    int16_t* right = row + plane.blocks * kBlockSamples;
    for (size_t i = 0; i < kBlockSamples; ++i) {
        // A kernel reading column -1 or column 8n then sees the nearest data sample.
        row[-1 - static_cast<ptrdiff_t>(i)] = first;
        right[i] = last;
    }
}

void fillGuardRows(const LumaPlane& plane) {
    const size_t bytes = plane.strideSamples * sizeof(int16_t);
    const int64_t h = plane.height;
    if (h == 0) return;
    // Each copy starts one block before sample 0 and spans a whole stride, so the guard row's
    // corners take whatever the edge row's guard blocks hold at the time of the call.
    __builtin_memcpy(rowData(plane, h) - kBlockSamples, rowData(plane, h - 1) - kBlockSamples, bytes);
    __builtin_memcpy(rowData(plane, -1) - kBlockSamples, rowData(plane, 0) - kBlockSamples, bytes);
}

bool PlaneSet::create(uint32_t width, uint32_t height) {
    // Releasing first lets create be called again on a set already in use without leaking it.
    release();
    if (createLumaPlane(lumaPlane, width, height) && createLumaPlane(smoothPlane, width, height) &&
        createLumaPlane(workPlane, width, height) && createLumaPlane(detailPlane, width, height))
        return true;
    // A failure part-way through frees the planes already made, leaving all four empty.
    release();
    return false;
}

void PlaneSet::release() {
    releaseLumaPlane(lumaPlane);
    releaseLumaPlane(smoothPlane);
    releaseLumaPlane(workPlane);
    releaseLumaPlane(detailPlane);
}

}  // namespace quillane
