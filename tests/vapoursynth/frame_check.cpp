/*
 * Checks one output frame of the filter. Its format and plane-0 size must match the source, every
 * luma sample must equal the expected value, each chroma plane must be the source's own buffer
 * with the pattern unchanged, and the frame properties must survive. checkFrame returns the first
 * difference it finds as a message, or an empty one when all pass. argumentsOf turns Settings into
 * host arguments.
 */
#include "frame_check.h"

namespace quillane::vstest {
namespace {

// Builds the message for a wrong sample, giving its plane, position, and the got and want values.
std::string at(const char* what, int plane, int x, int y, int got, int want) {
    return std::string(what) + " of plane " + std::to_string(plane) + " at (" + std::to_string(x) + ", " +
           std::to_string(y) + "): got " + std::to_string(got) + ", want " + std::to_string(want);
}

std::string checkProperties(const vsapi::Api& api, const vsapi::Frame* frame, int n) {
    const vsapi::Map* properties = api.getFramePropertiesRO(frame);
    int error = 0;
    const long long number = api.mapGetInt(properties, kFrameNumberKey, 0, &error);
    if (error || number != n) return "property " + std::string(kFrameNumberKey) + " lost or changed";
    // The frame number, _Matrix equal to 1 and the text entry must all come through from the
    // source frame.
    if (api.mapGetInt(properties, "_Matrix", 0, &error) != 1 || error) return "property _Matrix lost or changed";
    const char* text = api.mapGetData(properties, kTextKey, 0, &error);
    if (error || text == nullptr || std::string(text) != kTextValue) return "property " + std::string(kTextKey) + " lost";
    return {};
}

// Sample x of a row, of one byte or two little-endian ones.
int sampleAt(const std::uint8_t* row, int x, int bytesPerSample) {
    return bytesPerSample == 1 ? row[x] : row[2 * x] | row[2 * x + 1] << 8;
}

}  // namespace

// Only settings that differ from the defaults become arguments, so default Settings pass none and
// the filter's own defaults apply. The expected values are built from Settings, so these defaults
// must match the filter's.
std::vector<Argument> argumentsOf(const Settings& s) {
    const Settings defaults;
    std::vector<Argument> arguments;
    if (s.strength != defaults.strength) arguments.push_back({"strength", s.strength});
    // The comparison is exact, so any threshold other than exactly 1.0 is passed.
    if (s.threshold != defaults.threshold) arguments.push_back({"threshold", s.threshold});
    if (s.type != defaults.type) arguments.push_back({"type", s.type});
    if (s.debug != defaults.debug) arguments.push_back({"debug", s.debug});
    return arguments;
}

std::string checkFrame(const vsapi::Api& api, const vsapi::Frame* frame, int n, const ClipShape& shape,
                       const PatternSource& source, const std::vector<std::uint16_t>& luma) {
    if (frame == nullptr) return "no frame";
    const vsapi::VideoFormat& format = *api.getVideoFrameFormat(frame);
    const vsapi::VideoFormat& want = shape.format;
    if (format.colorFamily != want.colorFamily || format.bitsPerSample != want.bitsPerSample ||
        format.bytesPerSample != want.bytesPerSample || format.sampleType != want.sampleType ||
        format.subSamplingW != want.subSamplingW || format.subSamplingH != want.subSamplingH ||
        format.numPlanes != want.numPlanes)
        return "the frame's format is not the source's";
    if (api.getFrameWidth(frame, 0) != shape.width || api.getFrameHeight(frame, 0) != shape.height)
        return "the frame's size is not the source's";

    const int bytes = format.bytesPerSample, bits = format.bitsPerSample;
    const std::uint8_t* row = api.getReadPtr(frame, 0);
    // Rows advance by the stride, which may be larger than width * bytesPerSample.
    for (int y = 0; y < shape.height; ++y, row += api.getStride(frame, 0))
        for (int x = 0; x < shape.width; ++x) {
            const int got = sampleAt(row, x, bytes), want = luma[static_cast<std::size_t>(y) * shape.width + x];
            if (got != want) return at("luma", 0, x, y, got, want);
        }

    const auto sourceChroma = source.chromaOf(n);
    for (int plane = 1; plane < format.numPlanes; ++plane) {
        row = api.getReadPtr(frame, plane);
        // Comparing the pointers checks that the chroma plane is the source's own buffer rather
        // than an equal copy.
        if (row != sourceChroma[plane - 1]) return "chroma plane " + std::to_string(plane) + " is a copy, not shared";
        for (int y = 0; y < api.getFrameHeight(frame, plane); ++y, row += api.getStride(frame, plane))
            for (int x = 0; x < api.getFrameWidth(frame, plane); ++x) {
                const int got = sampleAt(row, x, bytes), want = patternSample(n, plane, x, y, bits);
                if (got != want) return at("chroma", plane, x, y, got, want);
            }
    }
    // Properties are checked last, only after every sample has matched.
    return checkProperties(api, frame, n);
}

}  // namespace quillane::vstest
