#include "clip_format.h"

namespace quillane {
namespace {

constexpr size_t kFormatNameBytes = 32;  // what getVideoFormatName may write

constexpr const char* kTakes = ", takes 8-bit GRAY or YUV; convert with core.resize.Point(clip, format=vs.";

bool isIdentifier(const char* name) {
    if (*name == '\0') return false;
    for (const char* c = name; *c != '\0'; ++c)
        if (!((*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9'))) return false;
    return true;
}

// The 8-bit format closest to a refused one, named as scripts write it: the
// same chroma layout for GRAY and YUV, YUV444P8 for RGB (which also needs a
// matrix) and for layouts that have no preset name.
void appendConversion(const vsapi::VideoFormat& got, const vsapi::Api& api, vsapi::Core* core, RefusalText& refusal) {
    vsapi::VideoFormat target{};
    char name[kFormatNameBytes] = {};
    const bool keepsLayout = got.colorFamily == vsapi::kGray || got.colorFamily == vsapi::kYuv;
    if (keepsLayout &&
        api.queryVideoFormat(&target, got.colorFamily, vsapi::kInteger, 8, got.subSamplingW, got.subSamplingH, core) &&
        api.getVideoFormatName(&target, name) && isIdentifier(name)) {
        // Scripts spell the presets in capitals (vs.GRAY8 for the host's Gray8).
        for (char* c = name; *c != '\0'; ++c)
            if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
        refusal.append(name).append(").");
        return;
    }
    refusal.append(got.colorFamily == vsapi::kRgb ? "YUV444P8, matrix_s=\"709\")." : "YUV444P8).");
}

}  // namespace

bool hasEightBitLuma(const vsapi::VideoFormat& format) {
    return (format.colorFamily == vsapi::kGray || format.colorFamily == vsapi::kYuv) &&
           format.sampleType == vsapi::kInteger && format.bitsPerSample == 8;
}

bool refuseClip(const vsapi::VideoInfo& info, const vsapi::Api& api, vsapi::Core* core, RefusalText& refusal) {
    const vsapi::VideoFormat& format = info.format;
    if (format.colorFamily == vsapi::kUndefinedFamily) {
        refusal.append("QUILLANE:got a clip whose format varies").append(kTakes).append("YUV420P8).");
        return true;
    }
    if (!hasEightBitLuma(format)) {
        char name[kFormatNameBytes] = {};
        if (!api.getVideoFormatName(&format, name)) name[0] = '\0';
        refusal.append("QUILLANE:got ").append(name[0] != '\0' ? name : "an unnamed format").append(kTakes);
        appendConversion(format, api, core, refusal);
        return true;
    }
    if (info.width <= 0 || info.height <= 0) {
        refusal.append("QUILLANE:got a clip whose size varies, takes one size; "
                       "convert with core.resize.Point(clip, width=W, height=H).");
        return true;
    }
    return false;
}

}  // namespace quillane
