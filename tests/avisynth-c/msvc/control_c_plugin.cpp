// Plugins with one fault each, which the stand-in core must catch:
//   1 (32-bit) the entry is __cdecl under the __stdcall name, leaving its
//     argument on the stack;
//   2 frames pass uncleaned (no get_frame: the child's frame is handed on);
//   3 the threading-mode query goes unanswered.

#include "c_interface.h"
#include "host_functions.h"

namespace {

using quillane::avsc::HostLibrary;

#if CONTROL_FAULT != 3
int QUILLANE_AVSC_CC answerMtMode(AVS_FilterInfo*, int hint, int) { return hint == 509 ? 1 : 0; }
#endif

AVS_Value QUILLANE_AVSC_CC apply(AVS_ScriptEnvironment* env, AVS_Value args, void*) {
    const HostLibrary core(nullptr);
    auto newCFilter = reinterpret_cast<decltype(quillane::avsc::HostFunctions::newCFilter)>(core.lookUp("avs_new_c_filter", 20));
    auto setToClip = reinterpret_cast<decltype(quillane::avsc::HostFunctions::setToClip)>(core.lookUp("avs_set_to_clip", 8));
    auto releaseClip = reinterpret_cast<decltype(quillane::avsc::HostFunctions::releaseClip)>(core.lookUp("avs_release_clip", 4));
    AVS_FilterInfo* fi = nullptr;
    AVS_Clip* clip = newCFilter(env, &fi, args.d.array[0], 1);
#if CONTROL_FAULT != 3
    fi->set_cache_hints = answerMtMode;
#endif
    AVS_Value result{};
    setToClip(&result, clip);
    releaseClip(clip);
    return result;
}

const char* registerControl(AVS_ScriptEnvironment* env) {
    const HostLibrary core(nullptr);
    auto add = reinterpret_cast<decltype(quillane::avsc::HostFunctions::addFunction)>(core.lookUp("avs_add_function", 20));
    add(env, "Quillane", "c[strength]i[threshold]f[type]i[debug]i", apply, nullptr);
    return "Quillane ver 0.1";
}

}  // namespace

#if CONTROL_FAULT == 1
extern "C" const char* __cdecl controlEntry(AVS_ScriptEnvironment* env) { return registerControl(env); }
#pragma comment(linker, "/EXPORT:_avisynth_c_plugin_init@4=_controlEntry")
#else
extern "C" __declspec(dllexport) const char* QUILLANE_AVSC_CC avisynth_c_plugin_init(AVS_ScriptEnvironment* env) {
    return registerControl(env);
}
#endif
