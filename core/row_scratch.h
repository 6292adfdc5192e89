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
// row's data or guard blocks.
class RowScratch {
public:
    static constexpr uint32_t kLumaRows = 3, kSmoothedRows = 2, kDetailRows = 3;
    static constexpr size_t kSlackBytes = 64;

    RowScratch() = default;
    RowScratch(const RowScratch&) = delete;
    RowScratch& operator=(const RowScratch&) = delete;
    ~RowScratch() { release(); }

    // What create reserves for this width; false when it does not fit in size_t.
    static bool bytesFor(uint32_t width, size_t& bytes);

    // False, leaving the scratch empty, when the size does not fit in size_t
    // or the memory cannot be had.
    bool create(uint32_t width);
    void release();

    size_t strideSamples() const { return strideSamples_; }

    int16_t* lumaRows() const { return row(0); }
    int16_t* smoothedRows() const { return row(kLumaRows); }
    int16_t* detailRows() const { return row(kLumaRows + kSmoothedRows); }

private:
    int16_t* row(size_t k) const { return firstRow_ + k * strideSamples_; }

    void* allocation_ = nullptr;
    int16_t* firstRow_ = nullptr;
    size_t strideSamples_ = 0;
};

}  // namespace quillane
