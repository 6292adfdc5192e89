/*
 * Loads the AviSynth+ core once per process with dlopen and looks up each function that
 * QUILLANE_TEST_AVS_FUNCTIONS lists, filling an AvsApi table of pointers. The first failure is
 * kept as text and handed to every later caller. modulePath gives the plugin the build made.
 */
#include "avs_api.h"

#include <dlfcn.h>

#include <cstdlib>

namespace quillane::test {
namespace {

// A variable that is set and not empty wins; an empty one falls back to the build's default path.
const char* libraryPath() {
    const char* chosen = std::getenv("QUILLANE_AVISYNTH_LIBRARY");
    return chosen != nullptr && chosen[0] != '\0' ? chosen : QUILLANE_AVISYNTH_DEFAULT;
}

AvsApi load(std::string& why) {
    AvsApi api;
    // RTLD_NOW binds every symbol at load, so a core that cannot load fails here and not at some
    // later call.
    void* core = dlopen(libraryPath(), RTLD_NOW | RTLD_LOCAL);
    if (core == nullptr) {
        why = std::string("no AviSynth+ core at ") + libraryPath() + " (" + dlerror() +
              "): set QUILLANE_AVISYNTH_LIBRARY to an installed libavisynth.so (3.6 or later) to run these tests";
        return api;
    }
// Expands once per listed function; only the first missing symbol is recorded, because why is
// written only while still empty, though the remaining lookups still run.
#define QUILLANE_TEST_AVS_LOAD(member, name, result, parameters)                      \
    api.member = reinterpret_cast<decltype(api.member)>(dlsym(core, #name));          \
    if (api.member == nullptr && why.empty()) why = std::string(#name " is missing in ") + libraryPath();
    QUILLANE_TEST_AVS_FUNCTIONS(QUILLANE_TEST_AVS_LOAD)
#undef QUILLANE_TEST_AVS_LOAD
    return api;
}

}  // namespace

const AvsApi* loadAvsApi(std::string& why) {
    static std::string reason;
    // A function-local static is initialised once, even with threads, so the core loads a single
    // time and every call sees the same outcome.
    static const AvsApi api = load(reason);
    why = reason;
    // Any missing symbol makes this null, even though the other pointers in the table were set.
    return reason.empty() ? &api : nullptr;
}

const char* modulePath() { return QUILLANE_AVS_MODULE; }

}  // namespace quillane::test
