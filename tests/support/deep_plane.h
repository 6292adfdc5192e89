#pragma once

// A plane of 16-bit little-endian luma samples for tests: owns its bytes
// (noise around and between the rows), sits at any pitch and any offset from
// alignment, and runs the core or the deep reference on itself.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "deep_reference.h"
#include "process_frame.h"

namespace quillane::test {

class DeepPlane {
public:
    // pitch 0 means 2 * width (it is rounded up to a whole sample).
    DeepPlane(std::uint32_t width, std::uint32_t height, std::uint32_t depth, std::size_t pitch = 0,
              std::size_t offset = 0, std::uint32_t noiseSeed = 5)
        : width_(width), height_(height), depth_(depth), pitch_(pitch ? (pitch + 1) / 2 * 2 : std::size_t{width} * 2),
          offset_(offset % 64), bytes_(offset_ + pitch_ * height + 64) {
        std::mt19937 noise(noiseSeed);
        for (auto& b : bytes_) b = static_cast<std::uint8_t>(noise());
    }

    std::uint32_t width() const { return width_; }
    std::uint32_t height() const { return height_; }
    std::uint32_t depth() const { return depth_; }
    std::size_t pitch() const { return pitch_; }
    std::uint8_t* data() { return bytes_.data() + offset_; }

    int sample(std::uint32_t x, std::uint32_t y) const {
        const std::uint8_t* p = bytes_.data() + offset_ + y * pitch_ + 2 * x;
        return p[0] | p[1] << 8;
    }
    void setSample(std::uint32_t x, std::uint32_t y, int v) {
        std::uint8_t* p = data() + y * pitch_ + 2 * x;
        p[0] = static_cast<std::uint8_t>(v & 0xFF);
        p[1] = static_cast<std::uint8_t>(v >> 8 & 0xFF);
    }
    template <class F>  // F(x, y) -> sample
    DeepPlane& fill(F f) {
        for (std::uint32_t y = 0; y < height_; ++y)
            for (std::uint32_t x = 0; x < width_; ++x) setSample(x, y, f(x, y));
        return *this;
    }
    DeepPlane& fillRandom(std::mt19937& rng) {
        const unsigned top = (1u << depth_) - 1;
        return fill([&](std::uint32_t, std::uint32_t) { return static_cast<int>(rng() & top); });
    }

    FrameView view(const std::uint8_t* readFrom = nullptr) {
        FrameView v{data(), static_cast<std::int32_t>(pitch_), width_, height_, FrameLayout::Planar16, readFrom};
        v.bitDepth = depth_;
        return v;
    }

    // Cleaned by the core with fresh scratch; false when the scratch cannot be had.
    bool clean(const FilterSettings& s, const RowFunctions& rowFunctions) {
        RowScratch scratch;
        if (!scratch.create(width_, RowScratch::kDeepSampleBytes)) return false;
        processFrame(view(), s, rowFunctions, scratch);
        return true;
    }
    void cleanByReference(const FilterSettings& s) {
        deep_reference::filterPlane16(data(), static_cast<std::ptrdiff_t>(pitch_), static_cast<int>(width_),
                                      static_cast<int>(height_),
                                      {s.strength, s.threshold4, s.type, s.debug, static_cast<int>(depth_)});
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::uint32_t width_, height_, depth_;
    std::size_t pitch_, offset_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace quillane::test
