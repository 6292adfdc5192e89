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

// Consecutive frames that one worker reads, cleans and writes together, so
// that many tiny frames cost one hand-off between threads, not one each.
class FrameBatch {
public:
    // Room for framesFor(format.frameBytes) pictures; throws std::bad_alloc.
    explicit FrameBatch(const StreamFormat& format);

    // How many frames a batch holds: as many as fit in kBatchBytes, at least one.
    static std::size_t framesFor(std::size_t frameBytes);
    static constexpr std::size_t kBatchBytes = std::size_t{256} << 10;

    // Empties the batch, then reads up to its capacity; false when it got no
    // frame. A read failure ends the batch and lands in `failure`, so the
    // frames before it can still be written. Pictures the input holds in
    // place are left there for clean, which needs no turn at the reader.
    bool fill(FrameReader& reader, std::exception_ptr& failure);
    // Cleans every picture into its room in the batch. A planar picture the
    // input holds in place is cleaned from there, so only the cleaned luma
    // is written into the batch.
    void clean(FrameCleaner& cleaner, const FrameReader& reader);
    // Once written: done with what the batch used of the input (FrameReader::release).
    void release(FrameReader& reader) const;
    std::size_t size() const { return size_; }
    // How many of the frames clean cleaned as two fields.
    std::size_t fieldFrames() const { return fieldFrames_; }
    // Picture i, read into the batch as far as it is cleaned.
    std::uint8_t* picture(std::size_t i) { return pictures_.get() + i * frameBytes_; }
    const std::uint8_t* picture(std::size_t i) const { return pictures_.get() + i * frameBytes_; }
    // The batch as it is to be written, FRAME lines included, in pieces for
    // one gathering write (OutputFile::write uses them up): a picture's
    // uncleaned rest goes out from where the input holds it, if it stayed there.
    std::span<iovec> gatherOutput();

private:
    std::string_view frameLine(std::size_t i) const;

    std::size_t capacity_, frameBytes_, cleaned_, size_ = 0, fieldFrames_ = 0;
    // Not cleared: every byte is written before it is used, and untouched
    // memory costs nothing while the batches in flight are made.
    std::unique_ptr<std::uint8_t[]> pictures_;
    std::vector<const std::uint8_t*> sources_;  // where each picture was read: its room, or the input
    std::string lines_;                 // the FRAME lines one after another
    std::vector<std::size_t> lineEnds_;  // where each ends in lines_
    std::string line_;                  // the line being read
    std::vector<iovec> pieces_;         // up to three a frame, for gatherOutput
};

}  // namespace quillane::cli
