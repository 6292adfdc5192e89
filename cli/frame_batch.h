#pragma once

#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "frame_reader.h"
#include "stream_format.h"

namespace quillane::cli {

class FrameCleaner;

// Consecutive frames that are read, cleaned and written together, so that
// many tiny frames cost one hand-off between threads, not one each.
class FrameBatch {
public:
    // Room for framesFor(format.frameBytes) pictures; throws std::bad_alloc.
    explicit FrameBatch(const StreamFormat& format);

    // How many frames a batch holds: as many as fit in kBatchBytes, at least one.
    static std::size_t framesFor(std::size_t frameBytes);
    static constexpr std::size_t kBatchBytes = std::size_t{256} << 10;

    // Empties the batch, then reads up to its capacity; false when it got no
    // frame. A read failure ends the batch and lands in `failure`, so the
    // frames before it can still be written.
    bool fill(FrameReader& reader, std::exception_ptr& failure);
    // Cleans every picture where it is.
    void clean(FrameCleaner& cleaner);
    std::size_t size() const { return size_; }
    std::uint8_t* picture(std::size_t i) { return pictures_.get() + i * frameBytes_; }
    const std::uint8_t* picture(std::size_t i) const { return pictures_.get() + i * frameBytes_; }
    // The batch as it is to be written, FRAME lines included, in pieces for
    // one gathering write (OutputFile::write uses them up).
    std::span<iovec> gatherOutput();

private:
    std::string_view frameLine(std::size_t i) const;

    std::size_t capacity_, frameBytes_, size_ = 0;
    // Not cleared: every byte is read in before it is used, and untouched
    // memory costs nothing while the batches in flight are made.
    std::unique_ptr<std::uint8_t[]> pictures_;
    std::string lines_;                 // the FRAME lines one after another
    std::vector<std::size_t> lineEnds_;  // where each ends in lines_
    std::string line_;                  // the line being read
    std::vector<iovec> pieces_;         // up to two a frame, for gatherOutput
};

}  // namespace quillane::cli
