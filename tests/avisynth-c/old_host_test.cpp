// The module loaded by a host older than the interface it needs.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using StubLoad = const char* (*)(const char* module, const char** name, const char** params);

// Loads the stub host and lets it load the module; the module still registers Quillane with its
// full parameter string, but the error it returns is a script error naming AviSynth+ 3.6 and C
// interface 8, and a null error is read as nothing registered.
TEST(OldHost, GetsTheFunctionWithAScriptErrorNamingTheVersionNeeded) {
    // RTLD_NOW resolves every symbol at load, so a missing one shows up in dlerror here rather
    // than at the first call.
    void* stub = dlopen(QUILLANE_OLD_HOST_STUB, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(stub, nullptr) << dlerror();
    auto load = reinterpret_cast<StubLoad>(dlsym(stub, "quillane_stub_load"));
    ASSERT_NE(load, nullptr);
    const char* name = nullptr;
    const char* params = nullptr;
    const char* error = load(QUILLANE_AVS_MODULE, &name, &params);
    ASSERT_NE(error, nullptr) << "the module registered nothing";
    EXPECT_STREQ(name, "Quillane");
    EXPECT_STREQ(params, "c[strength]i[threshold]f[type]i[debug]i");
    EXPECT_STREQ(error,
                 "QUILLANE:this AviSynth is too old for Quillane: it needs AviSynth+ 3.6 or later (C interface 8).");
}

}  // namespace
