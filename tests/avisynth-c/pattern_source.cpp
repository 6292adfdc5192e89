/*
 * Builds test source clips inside the host by wrapping a BlankClip in a C filter and then
 * replacing that filter's callbacks. wrap evaluates the script and returns the new filter, whose
 * video info starts from the blank clip's. makePatternSource then relabels I420, attaches a
 * SourceState and installs sourceFrame and freeSource. sourceFrame fills each plane present from
 * patternByte or patternSample, which depend only on frame number, plane and position, so a
 * checker can recompute any source frame. user_data and the callbacks must be set before the clip
 * is handed on, since until then frames come from the blank clip.
 */
#include "pattern_source.h"

#include <new>

namespace quillane::test {
namespace {

// State for one source clip, reached through user_data and deleted by freeSource when the host
// frees the filter.
struct SourceState {
    const AvsApi* api;
    int failFrame;
};

constexpr int kPlaneSelector[3] = {avsc::kPlaneY, 2, 4};  // Y, U, V
constexpr int kFrameAlign = 64;

// Scrambles h with alternating shift-xors and multiplications, so neighbouring inputs give
// unrelated outputs for the noise in patternByte.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    return h ^ h >> 16;
}

AVS_VideoFrame* sourceFrame(AVS_FilterInfo* fi, int n) {
    const SourceState& state = *static_cast<const SourceState*>(fi->user_data);
    const AvsApi& api = *state.api;
    // failFrame defaults to -1, which no frame number matches; on a match the host gets the text
    // through fi->error together with a null frame.
    if (n == state.failFrame) {
        fi->error = kSourceFailure;
        return nullptr;
    }
    AVS_VideoFrame* frame = api.newVideoFrameA(fi->env, &fi->vi, kFrameAlign);
    // With bit 31 clear the format is filled as a single plane through the default selector; with
    // it set, three planes Y, U, V are filled.
    const bool packed = (fi->vi.pixel_type & (1 << 31)) == 0;
    const int bits = api.bitsPerComponent(&fi->vi);
    for (int plane = 0; plane < (packed ? 1 : 3); ++plane) {
        const int selector = packed ? avsc::kPlaneDefault : kPlaneSelector[plane];
        uint8_t* data = api.getWritePtrP(frame, selector);
        const int rowBytes = api.getRowSizeP(frame, selector), rows = api.getHeightP(frame, selector);
        const int pitch = api.getPitchP(frame, selector);
        if (data == nullptr || rowBytes <= 0) continue;  // Y8 has no chroma planes
        for (int y = 0; y < rows; ++y) {
            uint8_t* row = data + static_cast<std::ptrdiff_t>(y) * pitch;
            if (bits == 8) {
                for (int x = 0; x < rowBytes; ++x) row[x] = patternByte(n, plane, x, y);
                continue;
            }
            // Deeper formats hold two bytes per sample, low byte first: sample 801 (0x321) is
            // written as 0x21 and then 0x03.
            for (int x = 0; x < rowBytes / 2; ++x) {  // little-endian samples
                const std::uint16_t sample = patternSample(n, plane, x, y, bits);
                row[2 * x] = static_cast<uint8_t>(sample & 0xFF);
                row[2 * x + 1] = static_cast<uint8_t>(sample >> 8);
            }
        }
    }
    // Tags each frame with its own number under kSourceProperty.
    api.propSetInt(fi->env, api.framePropsRw(fi->env, frame), kSourceProperty, n, 0);
    return frame;
}

void freeSource(AVS_FilterInfo* fi) { delete static_cast<SourceState*>(fi->user_data); }

constexpr int kI420 = static_cast<int>(0xA0000010u);

// A filter of ours over the clip a script gives, whose frames it hands on
// until its callbacks are set.
AVS_Clip* wrap(HostSession& session, const std::string& script, std::string& error, AVS_FilterInfo*& fi) {
    const AvsApi& api = session.api();
    AVS_Clip* blankClip = session.eval(script, error);
    if (blankClip == nullptr) return nullptr;
    AVS_Value child{};
    api.setToClip(&child, blankClip);
    api.releaseClip(blankClip);
    AVS_Clip* clip = api.newCFilter(session.env(), &fi, child, 1);
    api.releaseValue(child);
    return clip;
}

}  // namespace

// Hashes frame, plane, row and index together. One hash in 61 gives a speck of 0 or 255, chosen by
// bit 6 of the hash; the rest give a gradient plus noise 0..22, wrapping at 256. Example: index
// 10, y 2, n 1, plane 0, h % 23 = 5 gives 30 + 4 + 11 + 0 + 5 = 50.
std::uint8_t patternByte(int n, int plane, int index, int y) {
    const std::uint32_t h = mix(static_cast<std::uint32_t>(n) * 0x9e3779b9u ^ static_cast<std::uint32_t>(plane) << 28 ^
                                static_cast<std::uint32_t>(y) << 14 ^ static_cast<std::uint32_t>(index));
    if (h % 61 == 0) return h & 64 ? 255 : 0;  // a lone speck
    return static_cast<std::uint8_t>(index * 3 + y * 2 + n * 11 + plane * 50 + static_cast<int>(h % 23));
}

std::uint16_t patternSample(int n, int plane, int x, int y, int bits) {
    if (bits <= 8) return patternByte(n, plane, x, y);
    // At 10 bits the noise is the low 2 bits of plane + 3's byte, so a byte of 200 with noise 1
    // gives 200 << 2 | 1 = 801; the top eight bits keep the 8-bit picture.
    const std::uint32_t low = patternByte(n, plane + 3, x, y) & ((1u << (bits - 8)) - 1u);
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(patternByte(n, plane, x, y)) << (bits - 8) | low);
}

AVS_Clip* makePatternSource(HostSession& session, const std::string& pixelType, int width, int height, int frames,
                            std::string& error, int failFrame) {
    // The host's BlankClip makes no I420; a source of ours may.
    const bool i420 = pixelType == "I420";
    // For 3 frames of 64x48 YV12 the script is BlankClip(length=3, width=64, height=48,
    // pixel_type="YV12"); I420 asks for YV12, whose planes have the same sizes, and relabels the
    // clip afterwards.
    const std::string blank = "BlankClip(length=" + std::to_string(frames) + ", width=" + std::to_string(width) +
                              ", height=" + std::to_string(height) + ", pixel_type=\"" + (i420 ? "YV12" : pixelType) +
                              "\")";
    AVS_FilterInfo* fi = nullptr;
    AVS_Clip* source = wrap(session, blank, error, fi);
    // The host's text for a refused format is already in error.
    if (source == nullptr) return nullptr;
    if (i420) fi->vi.pixel_type = kI420;
    fi->user_data = new SourceState{&session.api(), failFrame};
    fi->get_frame = sourceFrame;
    fi->free_filter = freeSource;
    return source;
}

AVS_Clip* makeOversizedSource(HostSession& session, int width, int height) {
    std::string error;
    AVS_FilterInfo* fi = nullptr;
    // Only the claimed width and height change; the 16x16 blank clip's callbacks stay as wrap left
    // them, and the error text is dropped.
    AVS_Clip* source = wrap(session, "BlankClip(length=1, width=16, height=16, pixel_type=\"Y8\")", error, fi);
    if (source != nullptr) {
        fi->vi.width = width;
        fi->vi.height = height;
    }
    return source;
}

}  // namespace quillane::test
