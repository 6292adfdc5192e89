#pragma once

// The parts of AviSynth+'s C plugin interface this module uses, declared from
// what the host is known to do (layouts checked against the real host).

#include "fixed_width.h"

// 32-bit Windows hosts call the entry and every callback, and export every
// function, with the callee popping its arguments; elsewhere the convention
// is the platform's own.
#if defined(_WIN32)
#define QUILLANE_AVSC_CC __stdcall
#else
#define QUILLANE_AVSC_CC
#endif

extern "C" {

// Objects only the host looks inside.
struct AVS_ScriptEnvironment;
struct AVS_Clip;
struct AVS_VideoFrame;

// A script value: what `type` says is in the union.
struct AVS_Value {
    short type;        // 'c' clip, 'i' int, 'f' float, 's' text, 'a' array, 'e' error, 'v' void, ...
    short array_size;  // for 'a'
    union {
        void* clip;
        int integer;
        float floating_pt;
        const char* string;
        const AVS_Value* array;
    } d;
};

struct AVS_VideoInfo {
    int width, height;
    unsigned fps_numerator, fps_denominator;
    int num_frames;
    int pixel_type;
    int audio_samples_per_second;
    int sample_type;
    int64_t num_audio_samples;
    int nchannels;
    int image_type;
};

struct AVS_FilterInfo;

using AVS_GetFrameCallback = AVS_VideoFrame*(QUILLANE_AVSC_CC*)(AVS_FilterInfo* fi, int n);
using AVS_GetParityCallback = int(QUILLANE_AVSC_CC*)(AVS_FilterInfo* fi, int n);
using AVS_GetAudioCallback = int(QUILLANE_AVSC_CC*)(AVS_FilterInfo* fi, void* buffer, int64_t start, int64_t count);
using AVS_SetCacheHintsCallback = int(QUILLANE_AVSC_CC*)(AVS_FilterInfo* fi, int hint, int range);
using AVS_FreeFilterCallback = void(QUILLANE_AVSC_CC*)(AVS_FilterInfo* fi);

// What a filter made with avs_new_c_filter shares with the host: the host
// reads the callbacks, the filter owns user_data. A null get_frame,
// get_parity or get_audio hands the call on to the child.
struct AVS_FilterInfo {
    AVS_Clip* child;
    AVS_VideoInfo vi;
    AVS_ScriptEnvironment* env;
    AVS_GetFrameCallback get_frame;
    AVS_GetParityCallback get_parity;
    AVS_GetAudioCallback get_audio;
    AVS_SetCacheHintsCallback set_cache_hints;
    AVS_FreeFilterCallback free_filter;
    const char* error;  // set with a null frame from get_frame; must outlive the call
    void* user_data;
};

using AVS_ApplyFunc = AVS_Value(QUILLANE_AVSC_CC*)(AVS_ScriptEnvironment* env, AVS_Value args, void* user_data);

}  // extern "C"

namespace quillane::avsc {

inline constexpr short kValueVoid = 'v', kValueClip = 'c', kValueInt = 'i', kValueFloat = 'f',
                       kValueArray = 'a', kValueError = 'e';

// set_cache_hints asks this for the filter's threading mode; 1 says one
// instance may be called from every thread at once.
inline constexpr int kCacheGetMtMode = 509;
inline constexpr int kMtNiceFilter = 1;

// Plane selectors of the plane accessors.
inline constexpr int kPlaneDefault = 0, kPlaneY = 1;

#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(AVS_Value) == 8 && offsetof(AVS_Value, d) == 4);
static_assert(offsetof(AVS_FilterInfo, vi) == 8 && offsetof(AVS_FilterInfo, env) == 56);
static_assert(offsetof(AVS_FilterInfo, get_frame) == 60 && offsetof(AVS_FilterInfo, set_cache_hints) == 72);
static_assert(offsetof(AVS_FilterInfo, error) == 80 && offsetof(AVS_FilterInfo, user_data) == 84);
static_assert(sizeof(AVS_FilterInfo) == 88);
#elif UINTPTR_MAX == UINT64_MAX
static_assert(sizeof(AVS_Value) == 16 && offsetof(AVS_Value, d) == 8);
static_assert(offsetof(AVS_FilterInfo, vi) == 8 && offsetof(AVS_FilterInfo, env) == 56);
static_assert(offsetof(AVS_FilterInfo, get_frame) == 64 && offsetof(AVS_FilterInfo, set_cache_hints) == 88);
static_assert(offsetof(AVS_FilterInfo, error) == 104 && offsetof(AVS_FilterInfo, user_data) == 112);
static_assert(sizeof(AVS_FilterInfo) == 120);
#endif
static_assert(sizeof(AVS_VideoInfo) == 48 && offsetof(AVS_VideoInfo, pixel_type) == 20 &&
              offsetof(AVS_VideoInfo, num_audio_samples) == 32 && offsetof(AVS_VideoInfo, image_type) == 44);

}  // namespace quillane::avsc
