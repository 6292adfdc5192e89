#include "host_functions.h"
#include "message_text.h"

extern "C" {
__declspec(dllimport) void* __stdcall GetModuleHandleA(const char* name);
__declspec(dllimport) void* __stdcall GetProcAddress(void* module, const char* name);
}

namespace quillane::avsc {

// Every AviSynth+ host for Windows has its core in avisynth.dll, loaded
// before any plugin; the handle needs no release.
HostLibrary::HostLibrary(const void*) { handle_ = GetModuleHandleA("avisynth.dll"); }

HostLibrary::~HostLibrary() = default;

void* HostLibrary::lookUp(const char* name, unsigned argumentBytes) const {
    void* found = GetProcAddress(handle_, name);
#if !defined(_WIN64)
    // Hosts before 3.7.2 export the interface-8 functions under their
    // decorated names only: _name@bytes.
    if (found == nullptr) {
        MessageText decorated;
        decorated.add("_").add(name).add("@").addUnsigned(argumentBytes);
        found = GetProcAddress(handle_, decorated.text());
    }
#else
    (void)argumentBytes;
#endif
    return found;
}

}  // namespace quillane::avsc
