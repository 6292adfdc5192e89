#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input_file.h"
#include "stream_format.h"

namespace quillane::cli {

// One frame as it travels through the command.
struct Frame {
    std::string frameLine;            // the FRAME line, '\n' included; empty for raw input
    std::vector<std::uint8_t> bytes;  // the picture
};

struct RawGeometry {
    std::uint32_t width = 0, height = 0;
};

// Reads frames from packed YUY2 (when given a geometry) or YUV4MPEG2 input,
// checking the stream as it goes; every failure is a RunError naming it.
class FrameReader {
public:
    FrameReader(InputFile& input, std::optional<RawGeometry> raw);

    const StreamFormat& format() const { return format_; }
    // How many frames the reads from here will give, judged by the size of a
    // regular input file.
    std::optional<std::uint64_t> expectedFrames() const;

    // Passes over the first `start` frames without reading their pictures
    // where the input can seek, and ends the stream `count` frames later.
    // Throws RunError when the input has no frame `start`.
    void restrictTo(std::uint64_t start, std::uint64_t count);

    // True when no frame is left to read; throws RunError on a read error.
    bool atEnd() { return (remaining_ && *remaining_ == 0) || input_.atEnd(); }

    // Reads the next frame's FRAME line (left empty for raw input) and
    // leaves a planar picture's format().frameBytes bytes where the input
    // holds them when it can (InputFile::view), else reads the picture into
    // `buffer`: where the picture is, or null at the end of the input.
    const std::uint8_t* next(std::string& frameLine, std::uint8_t* buffer) {
        return next(frameLine, buffer, format_.layout != LumaLayout::PackedYuy2);
    }
    // Runs use(), which reads pictures next left in the input where they lie (InputFile::readInPlace).
    template <class Use>
    void readInPlace(const std::uint8_t* end, Use& use) const {
        input_.readInPlace(end, use);
    }
    // Done with the pictures next left in the input before `end` (InputFile::release).
    void release(const std::uint8_t* end) { input_.release(end); }
    // The next frame into a Frame, whose buffer is sized once by the first
    // call; false at the end of the input.
    bool read(Frame& frame);

private:
    StreamFormat readY4mHeader();
    bool readFrameLine(std::string& line);
    const std::uint8_t* next(std::string& frameLine, std::uint8_t* buffer, bool inPlace);
    void skipFrames(std::uint64_t frames);

    InputFile& input_;
    StreamFormat format_;
    std::uint64_t framesRead_ = 0;   // the number of the next frame, counted from the start of the input
    std::optional<std::uint64_t> remaining_;  // frames left to give under restrictTo
};

}  // namespace quillane::cli
