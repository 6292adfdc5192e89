#pragma once

// The plugin as the stand-in host drives it: loaded, its memory watched, its
// entry point called, its function applied to arguments and its clips called
// through their slots.

#include "host_abi.h"
#include "host_environment.h"
#include "test_vectors.h"

namespace standin {

class Plugin {
public:
    // Loads the module and calls its entry point with env; loaded() says whether all of that worked.
    Plugin(const char* path, Environment& env);
    ~Plugin();
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;

    bool loaded() const { return module_ != nullptr && version_ != nullptr; }
    const char* version() const { return version_; }

    // Quillane(clip, arguments...) as a script calls it: each named argument in
    // its place of the signature, the others undefined. Throws what the plugin
    // or the environment throws.
    Value apply(ClipObject* clip, const Argument* arguments, int count);

private:
    void* module_ = nullptr;
    Environment& env_;
    const char* version_ = nullptr;
};

// The filter's slots, called as the host calls them.
int clipVersion(ClipObject* clip);
// The frame the filter returns, with one reference the caller must release.
Frame* clipFrame(ClipObject* clip, int n, Environment& env);
bool clipParity(ClipObject* clip, int n);
void clipAudio(ClipObject* clip, void* buf, int64_t start, int64_t count, Environment& env);
void clipCacheHints(ClipObject* clip, int cachehints, int frameRange);
const ClipInfo* clipInfo(ClipObject* clip);

}  // namespace standin
