#pragma once

#include "c_interface.h"

namespace quillane::avsc {

// The host's functions this module calls: member, exported name, the bytes
// of arguments a 32-bit Windows host decorates the name with, result and
// parameters. The last two came with interface 8 (AviSynth+ 3.6).
#define QUILLANE_AVSC_HOST_FUNCTIONS(X)                                                                   \
    X(addFunction, avs_add_function, 20, int,                                                             \
      (AVS_ScriptEnvironment*, const char* name, const char* params, AVS_ApplyFunc, void* user_data))     \
    X(newCFilter, avs_new_c_filter, 20, AVS_Clip*,                                                        \
      (AVS_ScriptEnvironment*, AVS_FilterInfo** fi, AVS_Value child, int store_child))                    \
    X(setToClip, avs_set_to_clip, 8, void, (AVS_Value*, AVS_Clip*))                                       \
    X(releaseClip, avs_release_clip, 4, void, (AVS_Clip*))                                                \
    X(clipGetError, avs_clip_get_error, 4, const char*, (AVS_Clip*))                                      \
    X(saveString, avs_save_string, 12, const char*, (AVS_ScriptEnvironment*, const char* text, int length)) \
    X(getFrame, avs_get_frame, 8, AVS_VideoFrame*, (AVS_Clip*, int n))                                    \
    X(releaseVideoFrame, avs_release_video_frame, 4, void, (AVS_VideoFrame*))                             \
    X(makeWritable, avs_make_writable, 8, int, (AVS_ScriptEnvironment*, AVS_VideoFrame**))                \
    X(getPitchP, avs_get_pitch_p, 8, int, (const AVS_VideoFrame*, int plane))                             \
    X(getWritePtrP, avs_get_write_ptr_p, 8, uint8_t*, (const AVS_VideoFrame*, int plane))

struct HostFunctions {
#define QUILLANE_AVSC_MEMBER(member, name, bytes, result, parameters) result(QUILLANE_AVSC_CC* member) parameters;
    QUILLANE_AVSC_HOST_FUNCTIONS(QUILLANE_AVSC_MEMBER)
#undef QUILLANE_AVSC_MEMBER
};

// The host's functions, found from an address inside the host's core (on
// Windows, avisynth.dll is found by name instead). Null when the core is not
// found or lacks one of them; `missing` then names the first one missing
// (empty when not even the core was found). Found once per process; the
// table stays valid while the host keeps its core loaded, which it does
// while it holds this module.
const HostFunctions* hostFunctions(const void* addressInHost, const char*& missing);

// How the platform opens the host's core and looks up one name in it.
class HostLibrary {
public:
    explicit HostLibrary(const void* addressInHost);
    ~HostLibrary();
    HostLibrary(const HostLibrary&) = delete;
    HostLibrary& operator=(const HostLibrary&) = delete;

    bool found() const { return handle_ != nullptr; }
    // argumentBytes: for the decorated names of 32-bit Windows.
    void* lookUp(const char* name, unsigned argumentBytes) const;

private:
    void* handle_ = nullptr;
};

}  // namespace quillane::avsc
