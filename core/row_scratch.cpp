#include "row_scratch.h"

#include "zeroed_memory.h"

namespace quillane {
namespace {

constexpr size_t kRowAlignment = 64;
constexpr size_t kGuardSamples = 8;  // one block
constexpr size_t kRows = RowScratch::kLumaRows + RowScratch::kSmoothedRows + RowScratch::kDetailRows;
static_assert(RowScratch::kSlackBytes % kRowAlignment == 0 &&
              RowScratch::kSlackBytes >= 2 * kGuardSamples * RowScratch::kDeepSampleBytes);

bool validSampleBytes(size_t sampleBytes) {
    return sampleBytes == sizeof(int16_t) || sampleBytes == RowScratch::kDeepSampleBytes;
}

// Bytes from one row's data to the next: the data, its right guard block and
// the slack, padded to the alignment. The next row's left guard block lies
// in the last guard's worth of them, past what a vector that starts inside the
// data can write (kSlackBytes less a guard block at most).
bool rowStride(uint32_t width, size_t sampleBytes, size_t& stride) {
    const size_t guardBytes = kGuardSamples * sampleBytes;
    size_t data = 0, padded = 0;
    if (__builtin_mul_overflow(size_t{width / 8}, guardBytes, &data)) return false;
    if (__builtin_add_overflow(data, guardBytes + RowScratch::kSlackBytes + kRowAlignment - 1, &padded)) return false;
    stride = padded / kRowAlignment * kRowAlignment;
    return true;
}

}  // namespace

bool RowScratch::bytesFor(uint32_t width, size_t& bytes, size_t sampleBytes) {
    size_t stride = 0, rows = 0;
    if (!validSampleBytes(sampleBytes)) return false;
    // malloc guarantees only 8-byte alignment on 32-bit targets: over-allocate and align by hand.
    // The slack before the first row's data comes on top of the rows.
    return rowStride(width, sampleBytes, stride) && !__builtin_mul_overflow(stride, kRows, &rows) &&
           !__builtin_add_overflow(rows, RowScratch::kSlackBytes + kRowAlignment - 1, &bytes);
}

bool RowScratch::create(uint32_t width, size_t sampleBytes) {
    release();
    size_t stride = 0, bytes = 0;
    if (!bytesFor(width, bytes, sampleBytes) || !rowStride(width, sampleBytes, stride)) return false;
    void* raw = allocateZeroed(bytes);
    if (raw == nullptr) return false;
    const auto address = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (address + kRowAlignment - 1) & ~uintptr_t{kRowAlignment - 1};
    allocation_ = raw;
    // Before the first row's data: its left guard block and the slack.
    firstRow_ = reinterpret_cast<uint8_t*>(aligned + RowScratch::kSlackBytes);
    strideBytes_ = stride;
    sampleBytes_ = sampleBytes;
    return true;
}

void RowScratch::release() {
    releaseZeroed(allocation_);
    allocation_ = nullptr;
    firstRow_ = nullptr;
    strideBytes_ = 0;
    sampleBytes_ = 0;
}

}  // namespace quillane
