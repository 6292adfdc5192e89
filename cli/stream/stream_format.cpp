/*
 * Works out picture byte counts from a StreamFormat and checks frame geometry, giving error text
 * to callers that word their own refusal and throwing RunError from the checking forms.
 */
#include "stream_format.h"

#include "run_error.h"

namespace quillane::cli {

std::size_t bytesPerSample(const StreamFormat& format) { return format.layout == LumaLayout::Planar ? 1 : 2; }

std::size_t cleanedBytes(const StreamFormat& format) {
    // For planar input only the luma plane: 1920x1080 at 16 bits gives 4147200 bytes.
    return format.layout == LumaLayout::PackedYuy2 ? format.frameBytes
                                                   : std::size_t{format.width} * format.height * bytesPerSample(format);
}

std::string frameSizeError(std::uint32_t width, std::uint32_t height) {
    // Multiplied in 64 bits, so 65536x65536 cannot wrap; 16384x16384 is exactly 2^28 and passes.
    if (std::uint64_t{width} * height <= kMaxFramePixels) return {};
    return "frame " + std::to_string(width) + "x" + std::to_string(height) + " is larger than " +
           std::to_string(kMaxFramePixels) + " pixels";
}

void checkFrameSize(std::uint32_t width, std::uint32_t height) {
    if (std::string error = frameSizeError(width, height); !error.empty()) throw RunError{error};
}

std::string packedGeometryError(std::uint32_t width, std::uint32_t height) {
    // The width is checked first, so an odd and oversized geometry is refused for its width alone.
    if (width % 2 != 0)
        return "YUY2 frames need an even width, not " + std::to_string(width) +
               " (two pixels share their chroma; odd widths work as YUV4MPEG2)";
    return frameSizeError(width, height);
}

StreamFormat packedYuy2Format(std::uint32_t width, std::uint32_t height) {
    if (std::string error = packedGeometryError(width, height); !error.empty()) throw RunError{error};
    StreamFormat format;
    format.width = width;
    format.height = height;
    format.layout = LumaLayout::PackedYuy2;
    format.frameBytes = static_cast<std::size_t>(std::uint64_t{width} * height * 2);
    return format;
}

}  // namespace quillane::cli
