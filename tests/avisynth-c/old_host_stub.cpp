// Stands in for the core of an AviSynth+ older than 3.6: it has the
// functions of the earlier interfaces (none is called here but the
// registration) and not the plane accessors interface 8 brought. It loads
// the module and calls its entry itself, so the module finds it as its host.

#include <dlfcn.h>

#include "c_interface.h"

namespace {

struct Registration {
    const char* name = nullptr;
    const char* params = nullptr;
    AVS_ApplyFunc apply = nullptr;
    void* userData = nullptr;
    int count = 0;
} registration;

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int avs_add_function(AVS_ScriptEnvironment*, const char* name,
                                                            const char* params, AVS_ApplyFunc apply, void* user_data) {
    registration = {name, params, apply, user_data, registration.count + 1};
    return 0;
}

// Present, as in every host since 2.6, but never reached.
#define QUILLANE_STUB_PRESENT(name) \
    __attribute__((visibility("default"))) void name() { __builtin_trap(); }
QUILLANE_STUB_PRESENT(avs_new_c_filter)
QUILLANE_STUB_PRESENT(avs_set_to_clip)
QUILLANE_STUB_PRESENT(avs_release_clip)
QUILLANE_STUB_PRESENT(avs_clip_get_error)
QUILLANE_STUB_PRESENT(avs_save_string)
QUILLANE_STUB_PRESENT(avs_get_frame)
QUILLANE_STUB_PRESENT(avs_release_video_frame)
QUILLANE_STUB_PRESENT(avs_make_writable)

// Loads the module and runs its entry from here; the result is what was
// registered: name, signature and the error the apply function gives, or
// null when nothing was registered.
__attribute__((visibility("default"))) const char* quillane_stub_load(const char* module, const char** name,
                                                                     const char** params) {
    void* handle = dlopen(module, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    using Entry = const char* (*)(AVS_ScriptEnvironment*);
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "avisynth_c_plugin_init"));
    if (entry == nullptr) return nullptr;
    entry(nullptr);
    if (registration.count != 1) return nullptr;
    *name = registration.name;
    *params = registration.params;
    AVS_Value args{};
    const AVS_Value result = registration.apply(nullptr, args, registration.userData);
    return result.type == 'e' ? result.d.string : "(not an error)";
}
}
