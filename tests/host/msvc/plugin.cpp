/*
 * Loads the plugin module, puts counters on its C runtime allocations and records its base for the
 * exception handler check, then calls its init entry point with the environment; the returned
 * string becomes version_, and loaded() needs both it and the module. apply packs the arguments
 * into the five-slot array the signature expects and calls registration 0 with it. The free
 * functions call the filter's slots through slotOf, each with the clip as first argument.
 */
#include "plugin.h"

#include "plugin_memory.h"
#include "safe_seh.h"
#include "system.h"

namespace standin {
namespace {

// The five parameters of the signature, in order.
constexpr const char* kParameters[] = {"", "strength", "threshold", "type", "debug"};
constexpr int kParameterCount = 5;

}  // namespace

Plugin::Plugin(const char* path, Environment& env) : env_(env) {
    module_ = LoadLibraryA(path);
    if (module_ == nullptr) {
        say("FAIL LoadLibrary %s: error %lu", path, GetLastError());
        return;
    }
    // Because this runs before the entry point, allocations made during initialisation are counted
    // too; a failure is reported but loading carries on.
    if (!watchPluginMemory(module_)) say("FAIL the plugin's allocations cannot be watched");
    watchExceptionHandlers(module_);
    // The 2.5 host asks for the plain name first, then the decorated 32-bit one.
    void* entry = GetProcAddress(module_, "AvisynthPluginInit2");
    if (entry == nullptr) entry = GetProcAddress(module_, "_AvisynthPluginInit2@4");
    if (entry == nullptr) {
        say("FAIL the plugin has no AvisynthPluginInit2 entry point");
        return;
    }
    // A null string from the entry point leaves loaded() false even though the module stays
    // loaded.
    version_ = reinterpret_cast<PluginInit>(entry)(env.object());
}

Plugin::~Plugin() {
    // A module whose entry point was missing is still loaded, so it is freed here as well.
    if (module_ != nullptr) FreeLibrary(module_);
}

Value Plugin::apply(ClipObject* clip, const Argument* arguments, int count) {
    // Slot 0 is the clip, and slots 1 to 4 follow kParameters: strength, threshold, type, debug; a
    // slot no argument names keeps its default Value.
    Value args[kParameterCount];
    args[0] = Value::clip(clip);
    // Arguments match by exact name; an unknown name is dropped, a repeated one keeps its later
    // value, and any kind other than 'i' is passed as a float.
    for (int i = 0; i < count; ++i)
        for (int p = 1; p < kParameterCount; ++p)
            if (strcmp(arguments[i].name, kParameters[p]) == 0)
                args[p] = arguments[i].kind == 'i' ? Value(arguments[i].integer) : Value(arguments[i].floating);
    // Registration 0 is called as the filter; its apply receives the packed array, that
    // registration's user data and the environment object.
    const Registration& quillane = env_.registration(0);
    return quillane.apply(Value::array(args, kParameterCount), quillane.userData, env_.object());
}

int clipVersion(ClipObject* clip) { return slotOf<GetVersionSlot>(clip, kGetVersion)(clip); }

Frame* clipFrame(ClipObject* clip, int n, Environment& env) {
    Frame* result = reinterpret_cast<Frame*>(0x1);  // the callee must overwrite it
    Frame** returned = slotOf<GetFrameSlot>(clip, kGetFrame)(clip, &result, n, env.object());
    // The slot must return the very address it was given; anything else ends the process with
    // status 3.
    if (returned != &result) {
        say("FAIL GetFrame returned %p, not the address of its result %p", static_cast<void*>(returned),
            static_cast<void*>(&result));
        exit(3);
    }
    return result;
}

bool clipParity(ClipObject* clip, int n) { return slotOf<GetParitySlot>(clip, kGetParity)(clip, n); }

void clipAudio(ClipObject* clip, void* buf, int64_t start, int64_t count, Environment& env) {
    slotOf<GetAudioSlot>(clip, kGetAudio)(clip, buf, start, count, env.object());
}

void clipCacheHints(ClipObject* clip, int cachehints, int frameRange) {
    slotOf<SetCacheHintsSlot>(clip, kSetCacheHints)(clip, cachehints, frameRange);
}

const ClipInfo* clipInfo(ClipObject* clip) { return slotOf<GetVideoInfoSlot>(clip, kGetVideoInfo)(clip); }

}  // namespace standin
