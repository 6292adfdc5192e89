#pragma once

// A row laid out as RowScratch lays out its rows, for calling row functions
// alone: data 64-byte aligned, a guard block on either side and a whole
// vector of the widest path as room beyond.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "row_scratch.h"

namespace quillane::test {

class ScratchRow {
public:
    static constexpr std::ptrdiff_t kRoom = RowScratch::kSlackBytes / sizeof(std::int16_t);  // samples

    // Data, guard blocks and room start at zero.
    explicit ScratchRow(std::size_t samples) : storage_(samples + 2 * kRoom + kAlignSlack), samples_(samples) {
        const auto base = reinterpret_cast<std::uintptr_t>(storage_.data() + kRoom);
        data_ = reinterpret_cast<std::int16_t*>((base + 63) & ~std::uintptr_t{63});
    }
    ScratchRow(const ScratchRow&) = delete;
    ScratchRow& operator=(const ScratchRow&) = delete;

    std::int16_t* data() const { return data_; }
    std::int16_t& operator[](std::ptrdiff_t i) const { return data_[i]; }
    // From the room before the data to the room after it.
    std::int16_t* begin() const { return data_ - kRoom; }
    std::int16_t* end() const { return data_ + samples_ + kRoom; }

    // Data and guard blocks from `sample`, the room beyond from any 16-bit value.
    void fill(std::mt19937& rng, const std::function<std::int16_t()>& sample) {
        const auto n = static_cast<std::ptrdiff_t>(samples_);
        for (std::ptrdiff_t i = -kRoom; i < n + kRoom; ++i)
            data_[i] = i >= -kGuard && i < n + kGuard ? sample() : static_cast<std::int16_t>(rng());
    }

    // Outputs compare on the data: what vectors write past it is the row functions' own business.
    bool operator==(const ScratchRow& other) const {
        return samples_ == other.samples_ && std::equal(data_, data_ + samples_, other.data_);
    }

private:
    static constexpr std::ptrdiff_t kGuard = 8;         // samples in a guard block
    static constexpr std::ptrdiff_t kAlignSlack = 32;  // samples the data may move to align
    std::vector<std::int16_t> storage_;
    std::size_t samples_;
    std::int16_t* data_;
};

}  // namespace quillane::test
