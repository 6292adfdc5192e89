/*
 * Holds up to capacity frames: their pictures sit in one block at a stride of frameBytes, and
 * their lines are joined in lines_ with each end offset kept in lineEnds_. fill resets all three,
 * then reads until the batch is full, input ends or a read throws. frameLine cuts one line back
 * out by those offsets.
 */
#include "frame_batch.h"

#include <algorithm>

namespace quillane::cli {
namespace {

// What a frame costs in a batch besides its picture: its line's place and a typical line.
constexpr std::size_t kFrameOverhead = sizeof(std::size_t) + 8;

}  // namespace

FrameBatch::FrameBatch(std::size_t capacity, std::size_t frameBytes)
    : capacity_(capacity), frameBytes_(frameBytes), pictures_(capacity * frameBytes) {
    lineEnds_.reserve(capacity);
}

std::size_t FrameBatch::framesFor(std::size_t frameBytes) {
    // A frame bigger than kBatchBytes makes the division 0, so max still gives room for one frame.
    return std::max<std::size_t>(1, kBatchBytes / (frameBytes + kFrameOverhead));
}

bool FrameBatch::fill(FrameReader& reader, std::exception_ptr& failure) {
    size_ = 0;
    lines_.clear();
    lineEnds_.clear();
    try {
        // Capacity is tested first, so picture(size_) never points past the block.
        while (size_ < capacity_ && reader.read(line_, picture(size_))) {
            lines_ += line_;
            lineEnds_.push_back(lines_.size());
            ++size_;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    return size_ > 0;
}

std::string_view FrameBatch::frameLine(std::size_t i) const {
    // Frame 0 starts at 0, and every later one starts where the one before it ends.
    const std::size_t begin = i == 0 ? 0 : lineEnds_[i - 1];
    return std::string_view(lines_).substr(begin, lineEnds_[i] - begin);
}

}  // namespace quillane::cli
