// A stand-in for an MSVC-built host: loads a plugin DLL and drives it exactly
// as such a host does, checking every crossing of the binary interface.
//   standin_host PLUGIN.dll VECTORS          runs every case, each in a child process
//   standin_host PLUGIN.dll VECTORS CASE     runs one case here
// Ends with "N passed, M failed" over the cases; exits 0 only when none failed.

#include "cases.h"
#include "system.h"

using namespace standin;

namespace {

constexpr int kWait = 0;  // _spawnv's mode for "run and wait"

int runAll(const char* self, const char* plugin, const char* vectorsPath, const TestVectors& vectors) {
    static CaseName names[128];
    const int count = listCases(vectors, names, 128);
    int passed = 0, failed = 0;
    for (int i = 0; i < count; ++i) {
        say("== %s", names[i].text);
        const char* const argv[] = {self, plugin, vectorsPath, names[i].text, nullptr};
        intptr_t status = _spawnv(kWait, self, argv);
        // -1: the case did not run at all, as wine under load now and then
        // fails to start a process; a case's own failure ends it with 1 or
        // with an exception's code. Started again, twice at most.
        for (int retry = 0; status == -1 && retry < 2; ++retry) {
            say("case %s did not start (status -1): starting it again", names[i].text);
            status = _spawnv(kWait, self, argv);
        }
        if (status == 0) {
            ++passed;
        } else {
            ++failed;
            // A crash shows as the exception's code.
            say("FAIL case %s ended with status %ld (0x%lx)", names[i].text, static_cast<long>(status),
                static_cast<unsigned long>(status));
        }
    }
    say("%d passed, %d failed", passed, failed);
    return failed == 0 && passed > 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        say("usage: %s PLUGIN.dll VECTORS [CASE]", argc > 0 ? argv[0] : "standin_host");
        return 2;
    }
    static TestVectors vectors;
    if (!vectors.load(argv[2])) return 2;
    if (argc == 4) return runCase(argv[3], argv[1], vectors) ? 0 : 1;
    return runAll(argv[0], argv[1], argv[2], vectors);
}
