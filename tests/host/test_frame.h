#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "host_interface.h"
#include "yuy2_frame.h"

namespace quillane::test {

// A frame as the host makes one: its picture, a buffer over the picture's
// bytes and a frame viewing that buffer.
struct TestFrame {
    explicit TestFrame(Yuy2Frame picture);
    TestFrame(const TestFrame&) = delete;
    TestFrame& operator=(const TestFrame&) = delete;

    Yuy2Frame picture;
    VideoFrameBuffer buffer;
    VideoFrame frame;
};

// Owns every frame it makes, as a host keeps its frames until it recycles
// them; references to them must be gone before the store.
class FrameStore {
public:
    // A frame nobody else holds: writable through the reference returned.
    PVideoFrame make(Yuy2Frame picture);
    // A new frame with a copy of the bytes another one shows, at the same pitch.
    PVideoFrame copyOf(const VideoFrame& frame);

private:
    std::deque<std::unique_ptr<TestFrame>> frames_;
};

// Row by row, the bytes a frame shows (pitch padding left out).
std::vector<std::vector<std::uint8_t>> rowsOf(const VideoFrame& frame);
std::vector<std::vector<std::uint8_t>> rowsOf(const Yuy2Frame& frame);

}  // namespace quillane::test
