/*
 * Reads an AviSynth+ pixel type as bit fields. Five high bits give the family, a three-bit code at
 * bit 16 gives the sample depth, and codes in the low bits and at bit 8 give the chroma
 * subsampling. lumaFormatOf accepts YUY2 as packed 8-bit luma, and planar YUV or Y of 8 to 16
 * bits, choosing the 8-bit or 16-bit planar layout by depth. describeRefusal turns any other type
 * into a message that names what the clip is and the conversions that would make it acceptable.
 */
#include "clip_format.h"

#include "c_interface.h"

namespace quillane::avsc {
namespace {

// The pixel type's bits.
constexpr uint32_t kPlanar = 1u << 31, kInterleaved = 1u << 30, kYuv = 1u << 29, kRgb = 1u << 28,
                   kYuva = 1u << 27;
constexpr uint32_t kFamily = kPlanar | kInterleaved | kYuv | kRgb | kYuva;
constexpr uint32_t kRgbWithAlpha = 1u << 1;
constexpr uint32_t kDepthShift = 16, kDepthMask = 7;
constexpr uint32_t kWidthCodeMask = 7, kHeightCodeShift = 8;
constexpr uint32_t kYuy2 = 0x60000004u;

enum class Family { Yuv, Yuva, Y, PlanarRgb, PackedRgb, PackedYuv, Unknown };

Family familyOf(uint32_t type) {
    switch (type & kFamily) {
        case kPlanar | kYuv: return Family::Yuv;
        case kPlanar | kYuva: return Family::Yuva;
        // Planar and interleaved bits set together mark a luma-only Y clip.
        case kPlanar | kInterleaved | kYuv: return Family::Y;
        case kPlanar | kRgb: return Family::PlanarRgb;
        case kInterleaved | kRgb: return Family::PackedRgb;
        case kInterleaved | kYuv: return Family::PackedYuv;
        default: return Family::Unknown;
    }
}

// Bits of a sample, 0 for an unknown code; 32 is float.
uint32_t depthOf(uint32_t type) {
    constexpr uint32_t kBits[8] = {8, 16, 32, 0, 0, 10, 12, 14};
    // Parses as (type >> 16) & 7, because the shift binds tighter than &.
    return kBits[type >> kDepthShift & kDepthMask];
}

// Luma samples per chroma sample along a row or a column, from the code the
// pixel type keeps for it.
uint32_t subsampling(uint32_t code) {
    // Codes 2 and 4 to 7 give 0, which matches none of addChromaForm's pairs, so no form is named
    // for them.
    constexpr uint32_t kFactor[8] = {2, 4, 0, 1, 0, 0, 0, 0};
    return kFactor[code & 7];
}

void addChromaForm(uint32_t type, MessageText& text) {
    // Each code is masked to three bits inside subsampling, so the bits above the height code do
    // not matter.
    const uint32_t across = subsampling(type & kWidthCodeMask), down = subsampling(type >> kHeightCodeShift);
    if (across == 1 && down == 1) text.add(" 4:4:4");
    else if (across == 2 && down == 1) text.add(" 4:2:2");
    else if (across == 2 && down == 2) text.add(" 4:2:0");
    else if (across == 4 && down == 1) text.add(" 4:1:1");
    else if (across == 4 && down == 4) text.add(" 4:1:0");
}

}  // namespace

bool lumaFormatOf(int pixelType, LumaFormat& format) {
    const uint32_t type = static_cast<uint32_t>(pixelType);
    // YUY2 is matched by its exact value ahead of the family test, which refuses other packed YUV.
    if (type == kYuy2) {
        format = {FrameLayout::PackedYuy2, 8};
        return true;
    }
    const Family family = familyOf(type);
    const uint32_t depth = depthOf(type);
    // For example, 32-bit float YUV is refused by depth, and 10-bit Y is accepted.
    if ((family != Family::Yuv && family != Family::Y) || depth < 8 || depth > 16) return false;
    // Depth 8 gives Planar; 10, 12, 14 and 16 give Planar16, and the true depth is kept beside it.
    format = {depth == 8 ? FrameLayout::Planar : FrameLayout::Planar16, depth};
    return true;
}

// YUY2 keeps its luma interleaved in its one plane, so it uses the default selector.
int lumaPlaneSelector(FrameLayout layout) { return layout == FrameLayout::PackedYuy2 ? kPlaneDefault : kPlaneY; }

void describeRefusal(int pixelType, MessageText& text) {
    const uint32_t type = static_cast<uint32_t>(pixelType);
    const Family family = familyOf(type);
    const uint32_t depth = depthOf(type);
    text.add("QUILLANE:the clip is ");
    // A pixel type of 0 is read as a clip with no video.
    if (type == 0) {
        text.add("audio only");
    } else if (family == Family::Unknown || depth == 0) {
        text.add("of pixel type ").addHex(type);
    } else {
        if (depth == 32) text.add("32-bit float");
        else text.addUnsigned(depth).add("-bit");
        switch (family) {
            case Family::Yuv: text.add(" YUV"); addChromaForm(type, text); break;
            case Family::Yuva: text.add(" YUV"); addChromaForm(type, text); text.add(" with alpha"); break;
            case Family::Y: text.add(" Y"); break;
            case Family::PlanarRgb: text.add(" planar RGB"); break;
            case Family::PackedRgb: text.add(" packed RGB"); break;
            default: text.add(" packed YUV"); break;
        }
        if ((family == Family::PlanarRgb || family == Family::PackedRgb) && (type & kRgbWithAlpha))
            text.add(" with alpha");
    }
    text.add(", and Quillane takes 8- to 16-bit YUV or Y: ");
    // Audio-only clips get different advice, and no conversion chain.
    if (type == 0) {
        text.add("give it a clip with video.");
        return;
    }
    text.add("convert it with ");
    const bool known = family != Family::Unknown && depth != 0;
    const bool rgb = family == Family::PlanarRgb || family == Family::PackedRgb;
    // There are at most three steps. For example, 32-bit planar RGB with alpha gets
    // ConvertBits(16).ConvertToYV24().RemoveAlphaPlane().
    const char* steps[3] = {};
    size_t count = 0;
    // Float is the one depth refused; 16 bits keeps most of it.
    if (known && depth == 32) steps[count++] = "ConvertBits(16)";
    if (!known || rgb) steps[count++] = "ConvertToYV24()";
    if (known && family == Family::PackedYuv) steps[count++] = "ConvertToYV16()";
    if (known && (family == Family::Yuva || (family == Family::PlanarRgb && (type & kRgbWithAlpha))))
        steps[count++] = "RemoveAlphaPlane()";
    // The steps are joined with dots into one script chain.
    for (size_t i = 0; i < count; ++i) text.add(i == 0 ? "" : ".").add(steps[i]);
    text.add(" first.");
}

}  // namespace quillane::avsc
