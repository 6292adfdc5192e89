/*
 * Helpers every case shares: the ClipInfo of a YUY2 source, comparison of a frame's rows with
 * expected bytes, and HostSession's setup check and source creation.
 */
#include "host_session.h"

#include "system.h"

namespace standin {

ClipInfo yuy2Info(int32_t width, int32_t height) {
    ClipInfo info{};
    info.width = width;
    info.height = height;
    info.fpsNumerator = 30000;
    info.fpsDenominator = 1001;
    info.numFrames = 250;
    info.pixelType = kYuy2;
    info.audioSamplesPerSecond = 48000;
    info.sampleType = 2;
    info.numAudioSamples = 48048;
    info.nchannels = 2;
    // A filter's output info should keep these flags unchanged.
    info.imageType = 2 | 4;  // top field first, field-based: values a filter must not drop
    return info;
}

bool rowsEqual(const Frame& frame, const uint8_t* expected, const FrameShape& shape) {
    // Walks the frame at its own pitch and the expected bytes at shape.pitch, so a copy with a
    // different pitch still compares equal. Only rowSize bytes per row are compared.
    const uint8_t* rows = frame.vfb->data + frame.offset;
    for (int32_t y = 0; y < shape.height; ++y)
        if (memcmp(rows + static_cast<size_t>(y) * static_cast<size_t>(frame.pitch),
                   expected + static_cast<size_t>(y) * static_cast<size_t>(shape.pitch),
                   static_cast<size_t>(shape.rowSize)) != 0)
            return false;
    return true;
}

bool HostSession::ready() {
    if (!checks_.check(plugin.loaded(), "the plugin loads and its entry point returns")) return false;
    // Passes only with exactly one registration whose name and parameter string both match.
    return checks_.check(env.registrations() == 1 && strcmp(env.registration(0).name, "Quillane") == 0 &&
                             strcmp(env.registration(0).params, kSignature) == 0,
                         "Quillane registered once with its signature");
}

SourceClip* HostSession::source(const ClipInfo& info, const FrameShape& shape, const uint8_t* const* pictures,
                                int count) {
    SourceClip* clip = SourceClip::create(info, frames, shape, pictures, count);
    // This is the host's own reference; runFrameCase releases it at the end of the case.
    addRef(clip->object());
    return clip;
}

}  // namespace standin
