#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "frame_reader.h"

namespace quillane::cli {

// Consecutive frames that one worker reads, cleans and writes together, so
// that many tiny frames cost one hand-off between threads, not one each.
class FrameBatch {
public:
    // Room for `capacity` frames of `frameBytes` bytes; throws std::bad_alloc.
    FrameBatch(std::size_t capacity, std::size_t frameBytes);

    // How many frames a batch holds: as many as fit in kBatchBytes, at least one.
    static std::size_t framesFor(std::size_t frameBytes);
    static constexpr std::size_t kBatchBytes = std::size_t{256} << 10;

    // Empties the batch, then reads up to its capacity; false when it got no
    // frame. A read failure ends the batch and lands in `failure`, so the
    // frames before it can still be written.
    bool fill(FrameReader& reader, std::exception_ptr& failure);
    std::size_t size() const { return size_; }
    std::uint8_t* picture(std::size_t i) { return pictures_.data() + i * frameBytes_; }
    const std::uint8_t* picture(std::size_t i) const { return pictures_.data() + i * frameBytes_; }
    std::string_view frameLine(std::size_t i) const;

private:
    std::size_t capacity_, frameBytes_, size_ = 0;
    std::vector<std::uint8_t> pictures_;
    std::string lines_;                 // the FRAME lines one after another
    std::vector<std::size_t> lineEnds_;  // where each ends in lines_
    std::string line_;                  // the line being read
};

}  // namespace quillane::cli
