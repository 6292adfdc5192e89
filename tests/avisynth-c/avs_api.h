/*
 * Declares the table of core functions the tests call. One X-macro list gives each entry's member
 * name, exported C symbol, result type and parameter list. The same list builds AvsApi's pointer
 * fields here and the dlsym lookups in avs_api.cpp, so the two cannot drift apart. loadAvsApi
 * fills the table once, and modulePath names the plugin to load.
 */
#pragma once

// What the test driver calls in the real AviSynth+ core, loaded with dlopen
// so that no build links the host.

#include <cstdint>
#include <string>

#include "c_interface.h"

namespace quillane::test {

// Never defined in the shown code; the property functions only pass pointers to it back and forth
// to the core.
struct AVS_Map;

// To add a call, add one X(member, symbol, result, (parameters)) entry. The symbol is stringised
// for dlsym, so it must be the core's exact exported name. The parameter list is applied through
// reinterpret_cast without any check, so it must match the core's C signature.
#define QUILLANE_TEST_AVS_FUNCTIONS(X)                                                                    \
    X(createScriptEnvironment, avs_create_script_environment, AVS_ScriptEnvironment*, (int version))      \
    X(deleteScriptEnvironment, avs_delete_script_environment, void, (AVS_ScriptEnvironment*))             \
    X(invoke, avs_invoke, AVS_Value, (AVS_ScriptEnvironment*, const char* name, AVS_Value args,           \
                                      const char** names))                                               \
    X(setVar, avs_set_var, int, (AVS_ScriptEnvironment*, const char* name, AVS_Value value))             \
    X(releaseValue, avs_release_value, void, (AVS_Value))                                                 \
    X(takeClip, avs_take_clip, AVS_Clip*, (AVS_Value, AVS_ScriptEnvironment*))                            \
    X(setToClip, avs_set_to_clip, void, (AVS_Value*, AVS_Clip*))                                          \
    X(releaseClip, avs_release_clip, void, (AVS_Clip*))                                                   \
    X(clipGetError, avs_clip_get_error, const char*, (AVS_Clip*))                                         \
    X(getVideoInfo, avs_get_video_info, const AVS_VideoInfo*, (AVS_Clip*))                                \
    X(bitsPerComponent, avs_bits_per_component, int, (const AVS_VideoInfo*))                              \
    X(newCFilter, avs_new_c_filter, AVS_Clip*, (AVS_ScriptEnvironment*, AVS_FilterInfo**, AVS_Value child, \
                                                int store_child))                                         \
    X(getFrame, avs_get_frame, AVS_VideoFrame*, (AVS_Clip*, int n))                                       \
    X(releaseVideoFrame, avs_release_video_frame, void, (AVS_VideoFrame*))                                \
    X(newVideoFrameA, avs_new_video_frame_a, AVS_VideoFrame*, (AVS_ScriptEnvironment*,                    \
                                                               const AVS_VideoInfo*, int align))          \
    X(getReadPtrP, avs_get_read_ptr_p, const uint8_t*, (const AVS_VideoFrame*, int plane))                \
    X(getWritePtrP, avs_get_write_ptr_p, uint8_t*, (const AVS_VideoFrame*, int plane))                    \
    X(getPitchP, avs_get_pitch_p, int, (const AVS_VideoFrame*, int plane))                                \
    X(getRowSizeP, avs_get_row_size_p, int, (const AVS_VideoFrame*, int plane))                           \
    X(getHeightP, avs_get_height_p, int, (const AVS_VideoFrame*, int plane))                              \
    X(framePropsRw, avs_get_frame_props_rw, AVS_Map*, (AVS_ScriptEnvironment*, AVS_VideoFrame*))          \
    X(framePropsRo, avs_get_frame_props_ro, const AVS_Map*, (AVS_ScriptEnvironment*, const AVS_VideoFrame*)) \
    X(propSetInt, avs_prop_set_int, int, (AVS_ScriptEnvironment*, AVS_Map*, const char* key, int64_t value, \
                                          int append))                                                    \
    X(propGetInt, avs_prop_get_int, int64_t, (AVS_ScriptEnvironment*, const AVS_Map*, const char* key,    \
                                              int index, int* error))                                     \
    X(propNumKeys, avs_prop_num_keys, int, (AVS_ScriptEnvironment*, const AVS_Map*))

// A plain table of function pointers; a default-constructed one is all null.
struct AvsApi {
// Each pointer starts null, so an entry that fails to resolve stays null rather than holding
// garbage.
#define QUILLANE_TEST_AVS_MEMBER(member, name, result, parameters) result(*member) parameters = nullptr;
    QUILLANE_TEST_AVS_FUNCTIONS(QUILLANE_TEST_AVS_MEMBER)
#undef QUILLANE_TEST_AVS_MEMBER
};

// The core named by QUILLANE_AVISYNTH_LIBRARY, or else the one the build
// found beside the project; null with `why` set when there is none.
const AvsApi* loadAvsApi(std::string& why);

// The module under test, as the build made it.
const char* modulePath();

}  // namespace quillane::test
