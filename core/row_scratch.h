#pragma once

#include "fixed_width.h"

namespace quillane {

// The rows the row pass keeps of each signal, in one allocation made for a
// frame width: three of the luma and of the detail (each row is read with the
// rows above and below it), two of the smoothed luma (written a step before
// it is read). The data of every row starts 64-byte aligned. Around it lie a
// guard block on either side and, past those, room for a whole vector of the
// widest path (kSlackBytes): loops over scratch rows may read that far before
// and after the data, and write that far after it, without touching another
// row's data or guard blocks. Samples are 16-bit for 8-bit luma and 32-bit
// (kDeepSampleBytes) for deeper luma, whose detail needs more than 16 bits.
class RowScratch {
public:
    static constexpr uint32_t kLumaRows = 3, kSmoothedRows = 2, kDetailRows = 3;
    static constexpr size_t kSlackBytes = 64;
    static constexpr size_t kDeepSampleBytes = sizeof(int32_t);

    RowScratch() = default;
    RowScratch(const RowScratch&) = delete;
    RowScratch& operator=(const RowScratch&) = delete;
    ~RowScratch() { release(); }

    // What create reserves for this width; false when it does not fit in size_t.
    static bool bytesFor(uint32_t width, size_t& bytes, size_t sampleBytes = sizeof(int16_t));

    // False, leaving the scratch empty, when the size does not fit in size_t
    // or the memory cannot be had.
    bool create(uint32_t width, size_t sampleBytes = sizeof(int16_t));
    void release();

    size_t sampleBytes() const { return sampleBytes_; }

    // Sample: int16_t, or int32_t where the scratch was made with kDeepSampleBytes.
    template <class Sample = int16_t>
    size_t strideSamples() const { return strideBytes_ / sizeof(Sample); }
    template <class Sample = int16_t>
    Sample* lumaRows() const { return row<Sample>(0); }
    template <class Sample = int16_t>
    Sample* smoothedRows() const { return row<Sample>(kLumaRows); }
    template <class Sample = int16_t>
    Sample* detailRows() const { return row<Sample>(kLumaRows + kSmoothedRows); }

private:
    template <class Sample>
    Sample* row(size_t k) const { return reinterpret_cast<Sample*>(firstRow_ + k * strideBytes_); }

    void* allocation_ = nullptr;
    uint8_t* firstRow_ = nullptr;
    size_t strideBytes_ = 0;
    size_t sampleBytes_ = 0;
};

}  // namespace quillane
