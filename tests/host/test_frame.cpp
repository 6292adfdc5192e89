/*
 * Builds frames shaped like the host's over Yuy2Frame pictures and reads their bytes back. A
 * TestFrame points its buffer at the picture's bytes and its frame at that buffer. FrameStore
 * keeps each TestFrame behind a unique_ptr so those inner pointers stay put as the store grows.
 * rowsOf strips pitch padding from either kind of frame.
 */
#include "test_frame.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace quillane::test {

TestFrame::TestFrame(Yuy2Frame image) : picture(std::move(image)), buffer{}, frame{} {
    buffer.data = picture.row(0);
    buffer.data_size = static_cast<std::int32_t>(picture.pitch() * picture.height());
    frame.vfb = &buffer;
    frame.pitch = static_cast<std::int32_t>(picture.pitch());
    // YUY2 takes two bytes per pixel, so a 64-pixel row is 128 bytes.
    frame.row_size = static_cast<std::int32_t>(picture.width() * 2);
    frame.height = static_cast<std::int32_t>(picture.height());
    // The frame's view of the buffer, as the host's frame constructor counts it.
    buffer.refcount = 1;
}

PVideoFrame FrameStore::make(Yuy2Frame picture) {
    frames_.push_back(std::make_unique<TestFrame>(std::move(picture)));
    // The reference points into the stored TestFrame; the store, not the reference, owns it.
    return PVideoFrame(&frames_.back()->frame);
}

PVideoFrame FrameStore::copyOf(const VideoFrame& frame) {
    const auto pitch = static_cast<std::size_t>(frame.GetPitch());
    // Width is row size halved; keeping the source pitch copies the padding bytes too.
    Yuy2Frame copy(static_cast<std::uint32_t>(frame.GetRowSize() / 2), static_cast<std::uint32_t>(frame.GetHeight()),
                   pitch);
    std::copy(frame.GetReadPtr(), frame.GetReadPtr() + pitch * copy.height(), copy.row(0));
    return make(std::move(copy));
}

std::vector<std::vector<std::uint8_t>> rowsOf(const VideoFrame& frame) {
    std::vector<std::vector<std::uint8_t>> rows;
    for (int y = 0; y < frame.GetHeight(); ++y) {
        const BYTE* row = frame.GetReadPtr() + static_cast<std::ptrdiff_t>(y) * frame.GetPitch();
        rows.emplace_back(row, row + frame.GetRowSize());
    }
    return rows;
}

std::vector<std::vector<std::uint8_t>> rowsOf(const Yuy2Frame& frame) {
    std::vector<std::vector<std::uint8_t>> rows;
    for (std::uint32_t y = 0; y < frame.height(); ++y) rows.emplace_back(frame.row(y), frame.row(y) + 2 * frame.width());
    return rows;
}

}  // namespace quillane::test
