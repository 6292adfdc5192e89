/*
 * Registers the Quillane function with a 2.5-interface host and builds the filter when a script
 * calls it. The host passes arguments in signature order: clip, strength, threshold, type, debug.
 * Optional arguments that are left out or of another kind take their defaults. A missing or
 * non-YUY2 clip is refused through ThrowError, which throws instead of returning.
 */
#include "filter_settings.h"
#include "host_interface.h"
#include "module_export.h"
#include "plugin_contract.h"
#include "quillane_clip.h"

namespace quillane {
namespace {

constexpr const char* kFunctionName = "Quillane";
constexpr const char* kSignature = "c[strength]i[threshold]f[type]i[debug]i";

// An argument left out arrives undefined, kind 'v', and takes the fallback, as does a float given
// where an integer is expected.
int intArgument(const AVSValue& value, int fallback) { return value.IsInt() ? value.AsInt() : fallback; }

// The host hands the argument array over by value and this function owns the copy.
AVSValue __cdecl createFilter(AVSValue args, void*, IScriptEnvironment* env) {
    const PClip clip = args[0].AsClip();
    if (!clip || !clip->GetVideoInfo().IsYUY2()) env->ThrowError(kMessageNotYuy2);

    const int strength = intArgument(args[1], kDefaultStrength);
    // An integer threshold arrives as kind 'i'; IsFloat accepts both kinds.
    const double threshold = args[2].IsFloat() ? args[2].AsFloat() : kDefaultThreshold;
    const int type = intArgument(args[3], kDefaultType);
    const int debug = intArgument(args[4], kDefaultDebug);

    Quillane* filter = new Quillane(clip, strength, thresholdToSingle(threshold), type, debug, env);
    if (filter == nullptr) env->ThrowError(kMessageNoMemory, static_cast<unsigned>(clip->GetVideoInfo().width),
                                          static_cast<unsigned>(clip->GetVideoInfo().height));
    // The IClip* constructor of AVSValue calls AddRef, so the host receives a counted clip that
    // deletes itself at its last Release.
    return filter;
}

}  // namespace
}  // namespace quillane

extern "C" QUILLANE_MODULE_ENTRY const char* __stdcall AvisynthPluginInit2(IScriptEnvironment* env) {
    env->AddFunction(quillane::kFunctionName, quillane::kSignature, quillane::createFilter, nullptr);
    return quillane::kVersionText;
}
