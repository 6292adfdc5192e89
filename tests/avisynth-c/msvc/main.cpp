// Loads the stand-in core (avisynth.dll, beside this program) as a host
// program loads its core, and has it drive the plugin named on the command line.

#include "system.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        standin::say("usage: avsc_standin PLUGIN.dll");
        return 2;
    }
    void* core = LoadLibraryA("avisynth.dll");
    if (core == nullptr) {
        standin::say("FAIL avisynth.dll (the stand-in core) did not load: error %lu", GetLastError());
        return 1;
    }
    using Run = int(__cdecl*)(const char* plugin);
    auto run = reinterpret_cast<Run>(GetProcAddress(core, "quillane_standin_run"));
    if (run == nullptr) {
        standin::say("FAIL the stand-in core has no quillane_standin_run");
        return 1;
    }
    return run(argv[1]);
}
