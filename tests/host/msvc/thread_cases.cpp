// One clip asked for frames from several threads at once, as hosts that run
// filters on several threads do.

#include "cases.h"
#include "host_session.h"
#include "system.h"

namespace standin {
namespace {

// Each thread gets its own record, so mismatches is written by that thread alone and read only
// after it has been waited on.
struct ThreadRun {
    HostSession* host;
    ClipObject* filter;
    const VectorCase* c;
    int rounds;
    int mismatches;
};

unsigned long __stdcall pullFrames(void* context) {
    auto& run = *static_cast<ThreadRun*>(context);
    for (int i = 0; i < run.rounds; ++i) {
        // Frames cycle through the case's recorded ones: with 3 frames, the 60 rounds ask for 0,
        // 1, 2, 0, 1, 2 and so on.
        const int k = i % run.c->frameCount;
        Frame* frame = clipFrame(run.filter, k, run.host->env);
        if (!rowsEqual(*frame, run.c->frames[k].expected, shapeOf(*run.c))) ++run.mismatches;
        // Releasing before the next request means each thread holds at most one frame at a time.
        release(frame);
    }
    return 0;
}

}  // namespace

void runThreads(const char* pluginPath, const VectorCase& c, int threads, Checks& checks) {
    HostSession host(pluginPath, checks);
    if (!host.ready()) return;
    SourceClip* source = host.source(yuy2Info(c.clipWidth, c.clipHeight), shapeOf(c), c.inputs, c.frameCount);
    {
        // The enclosing block ends filter's lifetime before the source's reference is released
        // below.
        Value filter = host.plugin.apply(source->object(), c.arguments, c.argumentCount);
        if (!checks.check(filter.asClip() != nullptr, "Quillane returns a clip")) return;
        constexpr int kMaxThreads = 8;
        // threads must not exceed 8, the size of these arrays.
        ThreadRun runs[kMaxThreads];
        void* handles[kMaxThreads] = {};
        for (int t = 0; t < threads; ++t) {
            runs[t] = ThreadRun{&host, filter.asClip(), &c, 60, 0};
            handles[t] = CreateThread(nullptr, 0, &pullFrames, &runs[t], 0, nullptr);
            checks.check(handles[t] != nullptr, "thread %d started", t);
        }
        int mismatches = 0;
        for (int t = 0; t < threads; ++t) {
            // A thread that failed to start has no handle to wait on and adds no mismatches.
            if (handles[t] == nullptr) continue;
            WaitForSingleObject(handles[t], kInfinite);
            CloseHandle(handles[t]);
            mismatches += runs[t].mismatches;
        }
        checks.check(mismatches == 0, "%d threads pulling %d frames each from one clip: %d differ from one thread's",
                     threads, 60, mismatches);
    }
    release(source->object());
}

}  // namespace standin
