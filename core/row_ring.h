#pragma once

#include "fixed_width.h"

namespace quillane {

// Slots rows of one signal used in turn: image row y lives in slot
// clamp(y) mod Slots, where clamp takes rows above the first and below the
// last to the edge rows, as the guard rows of a whole plane would hold them.
template <uint32_t Slots, class Sample = int16_t>
class RowRing {
public:
    RowRing(Sample* first, size_t strideSamples, int64_t height)
        : first_(first), strideSamples_(strideSamples), height_(height) {}

    Sample* operator[](int64_t y) const { return first_ + slot(y) * strideSamples_; }

    // Guard blocks of row y: eight copies of its first sample before the data,
    // eight of its last after it, so that reads one sample beyond an end
    // replicate the edge.
    void replicateEnds(int64_t y, size_t samples) const {
        Sample* row = (*this)[y];
        const Sample first = row[0], last = row[samples - 1];
        for (ptrdiff_t i = 1; i <= 8; ++i) row[-i] = first;
        for (size_t i = 0; i < 8; ++i) row[samples + i] = last;
    }

private:
    // 32-bit arithmetic: a row of the image fits, and 32-bit x86 has no 64-bit remainder instruction.
    size_t slot(int64_t y) const {
        const int64_t edge = y < 0 ? 0 : (y >= height_ ? height_ - 1 : y);
        return static_cast<uint32_t>(edge) % Slots;
    }

    Sample* first_;
    size_t strideSamples_;
    int64_t height_;
};

}  // namespace quillane
