/*
 * Serves a test clip whose pictures are rebuilt from a seed derived from the frame number, so each
 * number reproduces its picture. The sharing mode decides who else holds each served frame.
 * GetFrame records every request, then either keeps one frame per number in held_, or makes a
 * fresh frame and, for LockedBuffer, raises its buffer's reference count until the destructor
 * lowers it again. Audio bytes follow a fixed pattern of start and byte index.
 */
#include "source_clip.h"

#include <random>

namespace quillane::test {

SourceClip::SourceClip(const VideoInfo& vi, FrameLayout layout, Sharing sharing)
    : vi_(vi), layout_(layout), sharing_(sharing) {
    if (layout_.width == 0) layout_.width = static_cast<std::uint32_t>(vi.width);
    if (layout_.height == 0) layout_.height = static_cast<std::uint32_t>(vi.height);
}

SourceClip::~SourceClip() {
    // Gives back the buffer references GetFrame took for LockedBuffer frames; the frames
    // themselves stay owned by frames_.
    for (VideoFrameBuffer* buffer : locked_) interlockedDecrement(&buffer->refcount);
}

Yuy2Frame SourceClip::picture(int n) const {
    // Seed from n: frame 5 gives 5 * 7919 + 17 = 39612.
    std::mt19937 rng(static_cast<std::uint32_t>(n) * 7919u + 17u);
    Yuy2Frame frame(layout_.width, layout_.height, layout_.pitch, layout_.offset);
    frame.fillRandom(rng);
    return frame;
}

PVideoFrame __stdcall SourceClip::GetFrame(int n, IScriptEnvironment*) {
    requested_.push_back(n);
    if (sharing_ == Sharing::HeldByFrame) {
        auto [entry, added] = held_.try_emplace(n);
        // Only the first request for n makes a frame; later requests return the same one, and the
        // map keeps its own reference to it.
        if (added) entry->second = frames_.make(picture(n));
        return entry->second;
    }
    PVideoFrame frame = frames_.make(picture(n));
    if (sharing_ == Sharing::LockedBuffer) {
        interlockedIncrement(&frame->vfb->refcount);
        locked_.push_back(frame->vfb);
    }
    return frame;
}

bool __stdcall SourceClip::GetParity(int n) { return n % 3 == 1; }

std::size_t SourceClip::audioBytes(std::int64_t count) const {
    return static_cast<std::size_t>(count) * static_cast<std::size_t>(vi_.nchannels) * sizeof(std::int16_t);
}

void __stdcall SourceClip::GetAudio(void* buf, std::int64_t start, std::int64_t count, IScriptEnvironment*) {
    auto* out = static_cast<std::uint8_t*>(buf);
    // Byte i is ((start * 31 + i * 7) >> 1) mod 256; start 2, i 3 gives (62 + 21) >> 1 = 41.
    for (std::size_t i = 0; i < audioBytes(count); ++i)
        out[i] = static_cast<std::uint8_t>((static_cast<std::uint64_t>(start) * 31 + i * 7) >> 1);
}

void __stdcall SourceClip::SetCacheHints(int, int) { ++cacheHintCalls_; }

// Top-field-first, field-based YUY2 at 30000/1001; audio is 48048 16-bit stereo samples at 48 kHz
// whatever the frame count.
VideoInfo yuy2Info(int width, int height, int frames) {
    VideoInfo vi;
    vi.width = width;
    vi.height = height;
    vi.fps_numerator = 30000;
    vi.fps_denominator = 1001;
    vi.num_frames = frames;
    vi.pixel_type = VideoInfo::CS_YUY2;
    vi.audio_samples_per_second = 48000;
    vi.sample_type = VideoInfo::SAMPLE_INT16;
    vi.num_audio_samples = 48048;
    vi.nchannels = 2;
    vi.image_type = VideoInfo::IT_TFF | VideoInfo::IT_FIELDBASED;
    return vi;
}

}  // namespace quillane::test
