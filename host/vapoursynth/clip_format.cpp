#include "clip_format.h"

namespace quillane {
namespace {

constexpr size_t kFormatNameBytes = 32;  // what getVideoFormatName may write

constexpr const char* kTakes = ", takes 8- to 16-bit integer GRAY or YUV; convert with core.resize.Point(clip, format=vs.";

bool isIdentifier(const char* name) {
    if (*name == '\0') return false;
    for (const char* c = name; *c != '\0'; ++c)
        if (!((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))) return false;
    return true;
}

// The format taken that is closest to a refused one, named as scripts write
// it: the same depth where it is an integer one of 8 to 16 bits, else 16
// (float); the same chroma layout for GRAY and YUV, 4:4:4 for RGB (which also
// needs a matrix) and for layouts that have no preset name.
void appendConversion(const vsapi::VideoFormat& got, const vsapi::Api& api, vsapi::Core* core, MessageText& refusal) {
    const bool integerDepth = got.sampleType == vsapi::kInteger && got.bitsPerSample >= 8 && got.bitsPerSample <= 16;
    const int bits = integerDepth ? got.bitsPerSample : 16;
    vsapi::VideoFormat target{};
    char name[kFormatNameBytes] = {};
    const bool keepsLayout = got.colorFamily == vsapi::kGray || got.colorFamily == vsapi::kYuv;
    if (!keepsLayout || !api.queryVideoFormat(&target, got.colorFamily, vsapi::kInteger, bits, got.subSamplingW,
                                              got.subSamplingH, core) ||
        !api.getVideoFormatName(&target, name) || !isIdentifier(name)) {
        name[0] = '\0';
        if (!api.queryVideoFormat(&target, vsapi::kYuv, vsapi::kInteger, bits, 0, 0, core) ||
            !api.getVideoFormatName(&target, name) || !isIdentifier(name))
            __builtin_memcpy(name, "YUV444P8", sizeof "YUV444P8");
    }
    // Scripts spell the presets in capitals (vs.GRAY16 for the host's Gray16).
    for (char* c = name; *c != '\0'; ++c)
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    refusal.add(name).add(got.colorFamily == vsapi::kRgb ? ", matrix_s=\"709\")." : ").");
}

}  // namespace

bool hasIntegerLuma(const vsapi::VideoFormat& format) {
    return (format.colorFamily == vsapi::kGray || format.colorFamily == vsapi::kYuv) &&
           format.sampleType == vsapi::kInteger && format.bitsPerSample >= 8 && format.bitsPerSample <= 16 &&
           format.bytesPerSample == (format.bitsPerSample == 8 ? 1 : 2);
}

FrameLayout lumaLayoutOf(const vsapi::VideoFormat& format) {
    return format.bytesPerSample == 1 ? FrameLayout::Planar : FrameLayout::Planar16;
}

bool refuseClip(const vsapi::VideoInfo& info, const vsapi::Api& api, vsapi::Core* core, MessageText& refusal) {
    const vsapi::VideoFormat& format = info.format;
    if (format.colorFamily == vsapi::kUndefinedFamily) {
        refusal.add("QUILLANE:got a clip whose format varies").add(kTakes).add("YUV420P8).");
        return true;
    }
    if (!hasIntegerLuma(format)) {
        char name[kFormatNameBytes] = {};
        if (!api.getVideoFormatName(&format, name)) name[0] = '\0';
        refusal.add("QUILLANE:got ").add(name[0] != '\0' ? name : "an unnamed format").add(kTakes);
        appendConversion(format, api, core, refusal);
        return true;
    }
    if (info.width <= 0 || info.height <= 0) {
        refusal.add("QUILLANE:got a clip whose size varies, takes one size; "
                       "convert with core.resize.Point(clip, width=W, height=H).");
        return true;
    }
    return false;
}

}  // namespace quillane
