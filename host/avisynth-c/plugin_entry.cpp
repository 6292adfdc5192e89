#include "c_filter.h"
#include "filter_settings.h"
#include "host_functions.h"
#include "module_export.h"

namespace quillane::avsc {
namespace {

constexpr const char* kFunctionName = "Quillane";
constexpr const char* kSignature = "c[strength]i[threshold]f[type]i[debug]i";
constexpr const char* kMessageHostTooOld =
    "QUILLANE:this AviSynth is too old for Quillane: it needs AviSynth+ 3.6 or later (C interface 8).";

// Registered instead of the filter where the host lacks what the filter
// needs, so that a script learns why rather than finding no function.
AVS_Value QUILLANE_AVSC_CC refuseOldHost(AVS_ScriptEnvironment*, AVS_Value, void*) {
    AVS_Value value{};
    value.type = kValueError;
    value.d.string = kMessageHostTooOld;
    return value;
}

// An old host lacks the later functions but has the one that registers.
using AddFunction = decltype(HostFunctions::addFunction);

}  // namespace
}  // namespace quillane::avsc

extern "C" QUILLANE_MODULE_ENTRY const char* QUILLANE_AVSC_CC avisynth_c_plugin_init(AVS_ScriptEnvironment* env) {
    using namespace quillane::avsc;
    const char* missing = "";
    if (const HostFunctions* host = hostFunctions(__builtin_return_address(0), missing)) {
        host->addFunction(env, kFunctionName, kSignature, createFilter, const_cast<HostFunctions*>(host));
    } else if (missing[0] != '\0') {
        // The core was found, so its registration is there even if others are not.
        const HostLibrary library(__builtin_return_address(0));
        if (auto add = reinterpret_cast<AddFunction>(library.lookUp("avs_add_function", 20)))
            add(env, kFunctionName, kSignature, refuseOldHost, nullptr);
    }
    return quillane::kVersionText;
}
