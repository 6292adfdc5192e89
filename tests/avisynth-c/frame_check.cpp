/*
 * Builds the output a filter frame should have and compares it with the frame the host returned.
 * The expected luma is the reference filter applied to the same pattern the source draws
 * (patternByte or patternSample). 8-bit luma goes through the reference's packed path, and deeper
 * luma through deep_reference. Chroma must equal the source pattern, and the frame property
 * kSourceProperty must equal n. Each checker returns "" on a full match, or else text describing
 * the first difference.
 */
#include "frame_check.h"

#include <utility>
#include <vector>

#include "deep_reference.h"
#include "pattern_source.h"
#include "reference_filter.h"

namespace quillane::test {
namespace {

// Selectors for planes 0, 1 and 2 in the order the checks walk them; plane 0 is luma.
constexpr int kPlaneSelector[3] = {avsc::kPlaneY, 2, 4};

// The luma the filter should leave, row by row: through the reference's
// packed path, which puts the luma in the even bytes of a row twice as long.
std::vector<std::uint8_t> expectedLuma(const ClipShape& shape, int n, const FilterSettings& s) {
    // A packed row holds 2 bytes a pixel; a planar luma row holds 1.
    const int rowBytes = shape.packed ? 2 * shape.width : shape.width;
    // The scratch buffer is always 2*width bytes a row, because the reference only takes packed
    // rows.
    const std::ptrdiff_t pitch = 2 * static_cast<std::ptrdiff_t>(shape.width);
    std::vector<std::uint8_t> packed(static_cast<size_t>(pitch) * shape.height);
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            // In a packed source, pixel x's luma is byte 2x and byte 2x+1 is its neighbour. Planar
            // luma x goes into even byte 2x, with the odd byte zeroed, so a planar width of 4
            // fills bytes 0, 2, 4 and 6.
            const int lumaIndex = shape.packed ? 2 * x : x;
            packed[y * pitch + 2 * x] = patternByte(n, 0, lumaIndex, y);
            packed[y * pitch + 2 * x + 1] = shape.packed ? patternByte(n, 0, 2 * x + 1, y) : 0;
        }
    // Filters the buffer in place.
    reference::filterPackedFrame(packed.data(), pitch, shape.width, shape.height, s.strength, s.threshold4, s.type,
                                 s.debug);
    // Packed rows are returned whole, so checkFrame also compares the odd bytes as the reference
    // left them.
    if (shape.packed) return packed;
    std::vector<std::uint8_t> planar(static_cast<size_t>(rowBytes) * shape.height);
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) planar[y * rowBytes + x] = packed[y * pitch + 2 * x];
    return planar;
}

std::string where(int plane, int index, int y, int got, int wanted, const char* unit = "byte") {
    return "plane " + std::to_string(plane) + " " + unit + " " + std::to_string(index) + " of row " + std::to_string(y) +
           ": " + std::to_string(got) + ", expected " + std::to_string(wanted);
}

// Sample x of a row, of one byte or two little-endian ones.
int sampleAt(const std::uint8_t* row, int x, int sampleBytes) {
    // Two-byte samples are little-endian: bytes 52 and 3 give 52 + 3·256 = 820.
    return sampleBytes == 1 ? row[x] : row[2 * x] | row[2 * x + 1] << 8;
}

std::string checkProperty(const AvsApi& api, AVS_ScriptEnvironment* env, const AVS_VideoFrame* frame, int n) {
    int error = 0;
    // Reads index 0 of the property; the core sets error when it cannot. A filter that drops or
    // rewrites the source's properties fails here.
    const std::int64_t property = api.propGetInt(env, api.framePropsRo(env, frame), kSourceProperty, 0, &error);
    if (error != 0 || property != n)
        return "frame property " + std::string(kSourceProperty) + " lost (error " + std::to_string(error) + ")";
    return "";
}

}  // namespace

std::string checkFrame(const AvsApi& api, AVS_ScriptEnvironment* env, const AVS_VideoFrame* frame,
                       const ClipShape& shape, int n, const FilterSettings& settings) {
    if (frame == nullptr) return "no frame";
    const std::vector<std::uint8_t> luma = expectedLuma(shape, n, settings);
    for (int plane = 0; plane < (shape.packed ? 1 : 3); ++plane) {
        // A packed frame has one plane, read through the default selector.
        const int selector = shape.packed ? avsc::kPlaneDefault : kPlaneSelector[plane];
        const std::uint8_t* data = api.getReadPtrP(frame, selector);
        const int rowBytes = api.getRowSizeP(frame, selector), rows = api.getHeightP(frame, selector);
        const int pitch = api.getPitchP(frame, selector);
        // Only luma's geometry is checked. A wrong size returns here before the loop could read
        // past the luma vector, which is sized from shape.
        if (plane == 0 && (rowBytes != (shape.packed ? 2 : 1) * shape.width || rows != shape.height))
            return "luma plane of " + std::to_string(rowBytes) + " bytes x " + std::to_string(rows) + " rows";
        // A plane the format lacks, such as Y8's chroma, has no data or a zero row size and is
        // skipped.
        if (data == nullptr || rowBytes <= 0) continue;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < rowBytes; ++x) {
                const int got = data[static_cast<std::ptrdiff_t>(y) * pitch + x];
                // Chroma is compared byte for byte with the source pattern, so the filter must
                // leave it untouched.
                const int wanted = plane == 0 ? luma[static_cast<size_t>(y) * rowBytes + x] : patternByte(n, plane, x, y);
                if (got != wanted) return where(plane, x, y, got, wanted);
            }
    }
    // The property is checked only after every plane has matched.
    return checkProperty(api, env, frame, n);
}

std::vector<std::uint16_t> cleanedLuma(std::vector<std::uint16_t> luma, int width, int height, int bits,
                                       const FilterSettings& s) {
    // 8-bit luma takes the same packed route as expectedLuma, so both checkers agree on one
    // reference.
    if (bits == 8) {
        // Through the reference's packed path, as expectedLuma goes.
        const std::ptrdiff_t pitch = 2 * static_cast<std::ptrdiff_t>(width);
        std::vector<std::uint8_t> packed(static_cast<size_t>(pitch) * height);
        // The odd bytes stay zero, as they do for planar luma in expectedLuma.
        for (size_t i = 0; i < luma.size(); ++i) packed[2 * i] = static_cast<std::uint8_t>(luma[i]);
        reference::filterPackedFrame(packed.data(), pitch, width, height, s.strength, s.threshold4, s.type, s.debug);
        for (size_t i = 0; i < luma.size(); ++i) luma[i] = packed[2 * i];
        return luma;
    }
    // Widened to int64 for the deep reference; the copy back narrows each result to uint16_t.
    std::vector<std::int64_t> wide(luma.begin(), luma.end());
    deep_reference::filterLuma(wide, width, height, {s.strength, s.threshold4, s.type, s.debug, bits});
    return std::vector<std::uint16_t>(wide.begin(), wide.end());
}

std::string checkPlanarFrame(const AvsApi& api, AVS_ScriptEnvironment* env, const AVS_VideoFrame* frame, int width,
                             int height, int bits, int n, const std::vector<std::uint16_t>& luma, bool withProperty) {
    if (frame == nullptr) return "no frame";
    // Any depth above 8 takes two bytes a sample.
    const int sampleBytes = bits == 8 ? 1 : 2;
    for (int plane = 0; plane < 3; ++plane) {
        const int selector = kPlaneSelector[plane];
        const std::uint8_t* data = api.getReadPtrP(frame, selector);
        const int rowBytes = api.getRowSizeP(frame, selector), rows = api.getHeightP(frame, selector);
        const int pitch = api.getPitchP(frame, selector);
        // rowBytes is in bytes, so a 10-bit width of 37 must give 74.
        if (plane == 0 && (rowBytes != sampleBytes * width || rows != height))
            return "luma plane of " + std::to_string(rowBytes) + " bytes x " + std::to_string(rows) + " rows";
        if (data == nullptr || rowBytes <= 0) continue;  // Y has no chroma planes
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < rowBytes / sampleBytes; ++x) {
                const int got = sampleAt(data + static_cast<std::ptrdiff_t>(y) * pitch, x, sampleBytes);
                const int wanted =
                    plane == 0 ? luma[static_cast<size_t>(y) * width + x] : patternSample(n, plane, x, y, bits);
                if (got != wanted) return where(plane, x, y, got, wanted, "sample");
            }
    }
    return withProperty ? checkProperty(api, env, frame, n) : "";
}

std::string checkDeepFrame(const AvsApi& api, AVS_ScriptEnvironment* env, const AVS_VideoFrame* frame, int width,
                           int height, int bits, int n, const FilterSettings& settings) {
    // Redraws source frame n's luma from the pattern before cleaning it.
    std::vector<std::uint16_t> luma(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) luma[static_cast<size_t>(y) * width + x] = patternSample(n, 0, x, y, bits);
    return checkPlanarFrame(api, env, frame, width, height, bits, n,
                            cleanedLuma(std::move(luma), width, height, bits, settings), true);
}

}  // namespace quillane::test
