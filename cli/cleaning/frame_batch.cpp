/*
 * Groups frames into batches so they are read, cleaned and written together. fill must run first:
 * it takes up to capacity_ frames from the reader, and each frame's bytes are either in the
 * batch's own picture slot or borrowed where the reader holds them. All the FRAME lines go into
 * one string. clean then writes each cleaned picture into its slot. gatherOutput and release use
 * what fill recorded in sources_, together with the cleaned_ prefix length.
 */
#include "frame_batch.h"

#include <algorithm>

#include "frame_cleaner.h"

namespace quillane::cli {
namespace {

// What a frame costs in a batch besides its picture: its line's place and a typical line.
constexpr std::size_t kFrameOverhead = sizeof(std::size_t) + 8;

}  // namespace

// Each frame gives at most three output pieces: its line, its cleaned prefix and an uncleaned
// remainder. That is why pieces_ holds 3 * capacity_.
FrameBatch::FrameBatch(const StreamFormat& format)
    : capacity_(framesFor(format.frameBytes)),
      frameBytes_(format.frameBytes),
      cleaned_(cleanedBytes(format)),
      pictures_(new std::uint8_t[capacity_ * frameBytes_]),
      pieces_(3 * capacity_) {
    // Reserving here means the pushes in fill never reallocate.
    lineEnds_.reserve(capacity_);
    sources_.reserve(capacity_);
}

std::size_t FrameBatch::framesFor(std::size_t frameBytes) {
    // A frame larger than kBatchBytes would make the division 0; the max keeps at least one frame
    // per batch.
    return std::max<std::size_t>(1, kBatchBytes / (frameBytes + kFrameOverhead));
}

bool FrameBatch::fill(FrameReader& reader, std::exception_ptr& failure) {
    size_ = 0;
    lines_.clear();
    lineEnds_.clear();
    sources_.clear();
    try {
        // Stops at capacity or when next returns null. The returned pointer is where the frame's
        // bytes ended up, which may differ from the slot it was offered.
        for (const std::uint8_t* at; size_ < capacity_ && (at = reader.next(line_, picture(size_)));) {
            lines_ += line_;
            lineEnds_.push_back(lines_.size());
            sources_.push_back(at);
            ++size_;
        }
    } catch (...) {
        // Frames read before the exception stay in the batch, and fill still returns true if there
        // are any.
        failure = std::current_exception();
    }
    return size_ > 0;
}

void FrameBatch::clean(FrameCleaner& cleaner, const FrameReader& reader) {
    const std::uint8_t* readEnd = nullptr;  // of the pictures cleaned from the input
    for (std::size_t i = 0; i < size_; ++i)
        if (sources_[i] != picture(i)) readEnd = sources_[i] + cleaned_;
    fieldFrames_ = 0;
    auto cleanAll = [&] {
        for (std::size_t i = 0; i < size_; ++i)
            fieldFrames_ += cleaner.clean(picture(i), sources_[i] != picture(i) ? sources_[i] : nullptr, frameLine(i));
    };
    // Borrowed frames are cleaned inside readInPlace with that end. With every frame copied,
    // cleaning runs directly.
    if (readEnd != nullptr)
        reader.readInPlace(readEnd, cleanAll);
    else
        cleanAll();
}

void FrameBatch::release(FrameReader& reader) const {
    // Hands the reader back its memory up to the end of the last frame, and only when that frame
    // is borrowed.
    if (size_ > 0 && sources_[size_ - 1] != picture(size_ - 1)) reader.release(sources_[size_ - 1] + frameBytes_);
}

std::span<iovec> FrameBatch::gatherOutput() {
    std::size_t count = 0;
    for (std::size_t i = 0; i < size_; ++i) {
        const std::string_view line = frameLine(i);
        if (!line.empty()) pieces_[count++] = iovec{const_cast<char*>(line.data()), line.size()};
        // If cleaned_ were 2073600 of 3110400 bytes in a borrowed frame, the pieces would be
        // 2073600 bytes from the slot and then 1036800 bytes from the reader's copy.
        const bool together = sources_[i] == picture(i) || cleaned_ == frameBytes_;
        pieces_[count++] = iovec{picture(i), together ? frameBytes_ : cleaned_};
        if (!together) pieces_[count++] = iovec{const_cast<std::uint8_t*>(sources_[i]) + cleaned_, frameBytes_ - cleaned_};
    }
    return {pieces_.data(), count};
}

std::string_view FrameBatch::frameLine(std::size_t i) const {
    // lineEnds_ holds running ends. For example, ends {6, 12} give frame 1 the range from 6 to 12.
    const std::size_t begin = i == 0 ? 0 : lineEnds_[i - 1];
    return std::string_view(lines_).substr(begin, lineEnds_[i] - begin);
}

}  // namespace quillane::cli
