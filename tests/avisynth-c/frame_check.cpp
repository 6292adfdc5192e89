#include "frame_check.h"

#include <vector>

#include "pattern_source.h"
#include "reference_filter.h"

namespace quillane::test {
namespace {

constexpr int kPlaneSelector[3] = {avsc::kPlaneY, 2, 4};

// The luma the filter should leave, row by row: through the reference's
// packed path, which puts the luma in the even bytes of a row twice as long.
std::vector<std::uint8_t> expectedLuma(const ClipShape& shape, int n, const FilterSettings& s) {
    const int rowBytes = shape.packed ? 2 * shape.width : shape.width;
    const std::ptrdiff_t pitch = 2 * static_cast<std::ptrdiff_t>(shape.width);
    std::vector<std::uint8_t> packed(static_cast<size_t>(pitch) * shape.height);
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) {
            const int lumaIndex = shape.packed ? 2 * x : x;
            packed[y * pitch + 2 * x] = patternByte(n, 0, lumaIndex, y);
            packed[y * pitch + 2 * x + 1] = shape.packed ? patternByte(n, 0, 2 * x + 1, y) : 0;
        }
    reference::filterPackedFrame(packed.data(), pitch, shape.width, shape.height, s.strength, s.threshold4, s.type,
                                 s.debug);
    if (shape.packed) return packed;
    std::vector<std::uint8_t> planar(static_cast<size_t>(rowBytes) * shape.height);
    for (int y = 0; y < shape.height; ++y)
        for (int x = 0; x < shape.width; ++x) planar[y * rowBytes + x] = packed[y * pitch + 2 * x];
    return planar;
}

std::string where(int plane, int index, int y, int got, int wanted) {
    return "plane " + std::to_string(plane) + " byte " + std::to_string(index) + " of row " + std::to_string(y) +
           ": " + std::to_string(got) + ", expected " + std::to_string(wanted);
}

}  // namespace

std::string checkFrame(const AvsApi& api, AVS_ScriptEnvironment* env, const AVS_VideoFrame* frame,
                       const ClipShape& shape, int n, const FilterSettings& settings) {
    if (frame == nullptr) return "no frame";
    const std::vector<std::uint8_t> luma = expectedLuma(shape, n, settings);
    for (int plane = 0; plane < (shape.packed ? 1 : 3); ++plane) {
        const int selector = shape.packed ? avsc::kPlaneDefault : kPlaneSelector[plane];
        const std::uint8_t* data = api.getReadPtrP(frame, selector);
        const int rowBytes = api.getRowSizeP(frame, selector), rows = api.getHeightP(frame, selector);
        const int pitch = api.getPitchP(frame, selector);
        if (plane == 0 && (rowBytes != (shape.packed ? 2 : 1) * shape.width || rows != shape.height))
            return "luma plane of " + std::to_string(rowBytes) + " bytes x " + std::to_string(rows) + " rows";
        if (data == nullptr || rowBytes <= 0) continue;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < rowBytes; ++x) {
                const int got = data[static_cast<std::ptrdiff_t>(y) * pitch + x];
                const int wanted = plane == 0 ? luma[static_cast<size_t>(y) * rowBytes + x] : patternByte(n, plane, x, y);
                if (got != wanted) return where(plane, x, y, got, wanted);
            }
    }
    int error = 0;
    const std::int64_t property = api.propGetInt(env, api.framePropsRo(env, frame), kSourceProperty, 0, &error);
    if (error != 0 || property != n)
        return "frame property " + std::string(kSourceProperty) + " lost (error " + std::to_string(error) + ")";
    return "";
}

}  // namespace quillane::test
