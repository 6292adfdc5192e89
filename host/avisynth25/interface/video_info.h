#pragma once

#include "fixed_width.h"

// The format of a clip: picture, timing and audio. Copied whole, so fields we
// never read (image_type) keep the host's values. The host's compiler aligns
// the 64-bit count to 8 even on 32-bit x86, where GCC would take 4.
struct alignas(8) VideoInfo {
    int width = 0;
    int height = 0;
    unsigned fps_numerator = 0;
    unsigned fps_denominator = 1;
    int num_frames = 0;
    int pixel_type = 0;

    int audio_samples_per_second = 0;
    int sample_type = 0;
    int64_t num_audio_samples = 0;
    int nchannels = 0;

    int image_type = 0;

    enum : int {
        CS_BGR = 1 << 28,
        CS_YUV = 1 << 29,
        CS_INTERLEAVED = 1 << 30,
        CS_PLANAR = static_cast<int>(1u << 31),

        CS_UNKNOWN = 0,
        CS_BGR24 = 1 << 0 | CS_BGR | CS_INTERLEAVED,
        CS_BGR32 = 1 << 1 | CS_BGR | CS_INTERLEAVED,
        CS_YUY2 = 1 << 2 | CS_YUV | CS_INTERLEAVED,
        CS_YV12 = 1 << 3 | CS_YUV | CS_PLANAR,
        CS_I420 = 1 << 4 | CS_YUV | CS_PLANAR,
    };

    enum : int {
        IT_BFF = 1 << 0,
        IT_TFF = 1 << 1,
        IT_FIELDBASED = 1 << 2,
    };

    enum : int {
        SAMPLE_INT8 = 1 << 0,
        SAMPLE_INT16 = 1 << 1,
        SAMPLE_INT24 = 1 << 2,
        SAMPLE_INT32 = 1 << 3,
        SAMPLE_FLOAT = 1 << 4,
    };

    bool HasVideo() const { return width != 0; }
    bool HasAudio() const { return audio_samples_per_second != 0; }
    bool IsYUY2() const { return (pixel_type & CS_YUY2) == CS_YUY2; }
};

// The same 48 bytes on 32-bit and 64-bit hosts.
static_assert(sizeof(VideoInfo) == 48 && alignof(VideoInfo) == 8);
static_assert(offsetof(VideoInfo, width) == 0 && offsetof(VideoInfo, height) == 4);
static_assert(offsetof(VideoInfo, fps_numerator) == 8 && offsetof(VideoInfo, fps_denominator) == 12);
static_assert(offsetof(VideoInfo, num_frames) == 16 && offsetof(VideoInfo, pixel_type) == 20);
static_assert(offsetof(VideoInfo, audio_samples_per_second) == 24 && offsetof(VideoInfo, sample_type) == 28);
static_assert(offsetof(VideoInfo, num_audio_samples) == 32 && offsetof(VideoInfo, nchannels) == 40);
static_assert(offsetof(VideoInfo, image_type) == 44);
static_assert(VideoInfo::CS_YUY2 == 0x60000004 && VideoInfo::CS_YV12 == static_cast<int>(0xA0000008u));
static_assert(VideoInfo::CS_BGR24 == 0x50000001 && VideoInfo::CS_BGR32 == 0x50000002);
static_assert(VideoInfo::CS_I420 == static_cast<int>(0xA0000010u));
