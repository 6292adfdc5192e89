#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "frame_view.h"

namespace quillane::cli {

// Largest frame the command accepts, in pixels.
inline constexpr std::uint64_t kMaxFramePixels = std::uint64_t{1} << 28;

// Where a frame keeps its luma: packed YUY2 (2 * width bytes per row), or a
// width x height plane first, chroma planes after it, of bytes (Planar) or of
// 16-bit little-endian samples (Planar16).
using LumaLayout = FrameLayout;

// How a stream says its frames were scanned (a YUV4MPEG2 header's I tag).
enum class Interlacing {
    Unknown,           // no tag, I?, or raw frames
    Progressive,       // Ip
    TopFieldFirst,     // It
    BottomFieldFirst,  // Ib
    Mixed,             // Im: each frame's own I tag says
};

// What every frame of a stream looks like.
struct StreamFormat {
    std::uint32_t width = 0, height = 0;
    LumaLayout layout = LumaLayout::PackedYuy2;
    std::uint32_t bitDepth = 8;  // of the luma; above 8 only in Planar16
    std::size_t frameBytes = 0;  // picture bytes, without any FRAME line
    std::string header;          // bytes that precede the first frame, passed through as they are
    bool framed = false;         // each frame is preceded by a FRAME line
    std::optional<double> frameRate;  // frames per second, when the header gives it
    Interlacing interlacing = Interlacing::Unknown;
};

// Bytes a planar sample takes (2 above 8 bits); 2 for packed YUY2's pixel.
std::size_t bytesPerSample(const StreamFormat& format);

// The leading bytes of a picture that cleaning reads and writes: the luma
// plane of a planar picture, all of a packed one.
std::size_t cleanedBytes(const StreamFormat& format);

// What is wrong with a frame of this size (more than kMaxFramePixels), or empty.
std::string frameSizeError(std::uint32_t width, std::uint32_t height);
// The same, thrown as a RunError.
void checkFrameSize(std::uint32_t width, std::uint32_t height);

// What is wrong with packed YUY2 frames of this geometry (an odd width, a
// size beyond the limit), or empty.
std::string packedGeometryError(std::uint32_t width, std::uint32_t height);

// Packed YUY2 frames back to back; throws RunError for a geometry packedGeometryError refuses.
StreamFormat packedYuy2Format(std::uint32_t width, std::uint32_t height);

}  // namespace quillane::cli
