#include "cases.h"

#include "checks.h"
#include "host_environment.h"
#include "host_frames.h"
#include "plugin.h"
#include "plugin_memory.h"
#include "safe_seh.h"
#include "source_clip.h"
#include "system.h"

namespace standin {
namespace {

constexpr const char* kVersion = "Quillane ver 0.1";
constexpr const char* kSignature = "c[strength]i[threshold]f[type]i[debug]i";

ClipInfo yuy2Info(int32_t width, int32_t height) {
    ClipInfo info{};
    info.width = width;
    info.height = height;
    info.fpsNumerator = 30000;
    info.fpsDenominator = 1001;
    info.numFrames = 250;
    info.pixelType = kYuy2;
    info.audioSamplesPerSecond = 48000;
    info.sampleType = 2;
    info.numAudioSamples = 48048;
    info.nchannels = 2;
    info.imageType = 2 | 4;  // top field first, field-based: values a filter must not drop
    return info;
}

FrameShape shapeOf(const VectorCase& c) { return FrameShape{2 * c.frameWidth, c.frameHeight, c.pitch, c.misalignment}; }

// The host, the plugin loaded into it and Quillane registered: what every case starts from.
class Host {
public:
    explicit Host(const char* pluginPath, Checks& checks) : env(frames), plugin(pluginPath, env), checks_(checks) {}

    bool ready() {
        if (!checks_.check(plugin.loaded(), "the plugin loads and its entry point returns")) return false;
        return checks_.check(env.registrations() == 1 && strcmp(env.registration(0).name, "Quillane") == 0 &&
                                 strcmp(env.registration(0).params, kSignature) == 0,
                             "Quillane registered once with its signature");
    }

    SourceClip* source(const ClipInfo& info, const FrameShape& shape, const uint8_t* const* pictures, int count) {
        SourceClip* clip = SourceClip::create(info, frames, shape, pictures, count);
        addRef(clip->object());  // the host's own reference, kept for the whole case
        return clip;
    }

    FrameFactory frames;
    Environment env;
    Plugin plugin;

private:
    Checks& checks_;
};

bool rowsEqual(const Frame& frame, const uint8_t* expected, const FrameShape& shape) {
    const uint8_t* rows = frame.vfb->data + frame.offset;
    for (int32_t y = 0; y < shape.height; ++y)
        if (memcmp(rows + static_cast<size_t>(y) * static_cast<size_t>(frame.pitch),
                   expected + static_cast<size_t>(y) * static_cast<size_t>(shape.pitch),
                   static_cast<size_t>(shape.rowSize)) != 0)
            return false;
    return true;
}

// The case's frames through the filter, each served in each sharing state.
void checkFrames(Host& host, SourceClip& source, ClipObject* filter, const VectorCase& c, Checks& checks) {
    const FrameShape shape = shapeOf(c);
    constexpr Sharing kStates[] = {Sharing::Exclusive, Sharing::HeldByFrame, Sharing::LockedBuffer};
    for (int k = 0; k < c.frameCount; ++k)
        for (const Sharing sharing : kStates) {
            source.serve(sharing);
            const int copiesBefore = host.env.copiesMade();
            Frame* result = clipFrame(filter, k, host.env);
            Frame* served = source.lastServed();
            const bool shared = sharing != Sharing::Exclusive;
            const char* state = sharingName(sharing);
            checks.check(result != nullptr && rowsEqual(*result, c.frames[k].expected, shape),
                         "frame %d served %s: the bytes the Linux build's processFrame makes", c.frames[k].n, state);
            checks.check(result != nullptr && host.frames.guardsIntact(*result),
                         "frame %d served %s: nothing written outside the rows", c.frames[k].n, state);
            checks.check(result != nullptr && result->vfb->sequenceNumber != 0,
                         "frame %d served %s: the sequence number moved on the buffer written", c.frames[k].n, state);
            if (shared) {
                checks.check(host.env.copiesMade() == copiesBefore + 1 && result != served,
                             "frame %d served %s: made writable by a copy", c.frames[k].n, state);
                checks.check(rowsEqual(*served, c.frames[k].input, shape) && served->vfb->sequenceNumber == 0 &&
                                 host.frames.guardsIntact(*served),
                             "frame %d served %s: the shared frame left untouched", c.frames[k].n, state);
            } else {
                checks.check(result == served && host.env.copiesMade() == copiesBefore,
                             "frame %d served %s: cleaned in place, no copy", c.frames[k].n, state);
            }
            if (result != nullptr) release(result);
        }
    checks.check(host.frames.framesInUse() == source.framesKept(), "no frame reference kept: %d in use, the source holds %d",
                 host.frames.framesInUse(), source.framesKept());
}

// Runs fn with the stack pointer moved down by 4 * shift bytes, so that a
// 32-bit plugin meets every alignment a host may call it with (such a host
// keeps only 4).
__attribute__((noinline)) void runShifted(int shift, void (*fn)(void*), void* context) {
#if defined(_M_IX86)
    unsigned bytes = 4u * static_cast<unsigned>(shift);
    void* saved;
    int eax, edx;
    __asm__ volatile(
        "movl %%esp, %%esi\n\t"
        "subl %%ecx, %%esp\n\t"
        "pushl %%ebx\n\t"
        "calll *%%edi\n\t"
        "movl %%esi, %%esp\n\t"
        : "=&S"(saved), "+c"(bytes), "=a"(eax), "=d"(edx)
        : "D"(fn), "b"(context)
        : "memory", "cc", "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7");
#else
    (void)shift;
    fn(context);
#endif
}

uintptr_t stackResidue() { return reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) % 16; }

struct FramesRun {
    Host* host;
    SourceClip* source;
    ClipObject* filter;
    const VectorCase* c;
    Checks* checks;
    unsigned residues;  // bit per stack alignment seen, mod 16 / 4
};

void framesUnshifted(void* context) {
    auto& run = *static_cast<FramesRun*>(context);
    run.residues |= 1u << (stackResidue() / 4);
    checkFrames(*run.host, *run.source, run.filter, *run.c, *run.checks);
}

void runFrameCase(const char* pluginPath, const VectorCase& c, Checks& checks) {
    Host host(pluginPath, checks);
    if (!host.ready()) return;
    SourceClip* source = host.source(yuy2Info(c.clipWidth, c.clipHeight), shapeOf(c), c.inputs, c.frameCount);
    const int before = source->references();
    const PluginMemory memoryBefore = pluginMemory();
    {
        Value filter = host.plugin.apply(source->object(), c.arguments, c.argumentCount);
        ClipObject* clip = filter.asClip();
        if (!checks.check(clip != nullptr, "Quillane returns a clip")) return;
        checks.check(source->references() == before + 1, "the filter holds its input once: %d references, %d before",
                     source->references(), before);
        FramesRun run{&host, source, clip, &c, &checks, 0};
        const int shifts = sizeof(void*) == 4 ? 4 : 1;
        for (int shift = 0; shift < shifts; ++shift) runShifted(shift, &framesUnshifted, &run);
        if (sizeof(void*) == 4)
            checks.check(run.residues == 0xF, "called with the stack at every 4-byte alignment (seen: %x)", run.residues);
    }
    checks.check(source->references() == before, "deleting the filter releases its input: %d references, %d before",
                 source->references(), before);
    const PluginMemory after = pluginMemory();
    checks.check(after.blocks == memoryBefore.blocks && after.bytes == memoryBefore.bytes,
                 "deleting the filter frees its memory: %d blocks of %u bytes left, %u bytes at the peak",
                 after.blocks - memoryBefore.blocks, static_cast<unsigned>(after.bytes - memoryBefore.bytes),
                 static_cast<unsigned>(after.peakBytes));
    release(source->object());
}

struct Refusal {
    const char* name;
    int32_t pixelType;
    Argument arguments[2];
    int count;
    const char* message;
};

constexpr Refusal kRefusals[] = {
    {"notYuy2WithBadStrength", kRgb32, {{"strength", 'i', 500, 0}}, 1, "Quillane: Requires YUY2 input"},
    {"strength129", kYuy2, {{"strength", 'i', 129, 0}}, 1, "QUILLANE:strength must be 0 to 128."},
    {"threshold128_01", kYuy2, {{"threshold", 'f', 0, 128.01f}}, 1, "QUILLANE:threshold must be 0 to 128."},
    {"type3", kYuy2, {{"type", 'i', 3, 0}}, 1, "QUILLANE:type must be 0 to 2."},
    {"strength200BeforeType7", kYuy2, {{"strength", 'i', 200, 0}, {"type", 'i', 7, 0}}, 2,
     "QUILLANE:strength must be 0 to 128."},
};

void runRefusal(const char* pluginPath, const Refusal& r, Checks& checks) {
    Host host(pluginPath, checks);
    if (!host.ready()) return;
    ClipInfo info = yuy2Info(64, 16);
    info.pixelType = r.pixelType;
    static const uint8_t kBlank[128 * 16] = {};
    const uint8_t* pictures[] = {kBlank};
    SourceClip* source = host.source(info, FrameShape{128, 16, 128, 0}, pictures, 1);
    const int before = source->references();
    const PluginMemory memoryBefore = pluginMemory();
    const char* message = nullptr;
    try {
        host.plugin.apply(source->object(), r.arguments, r.count);
    } catch (const AvisynthError& error) {
        message = error.msg;
    }
    checks.check(message != nullptr && strcmp(message, r.message) == 0, "refused with \"%s\" (got \"%s\")", r.message,
                 message ? message : "no error");
    checks.check(source->references() == before, "the input released: %d references, %d before",
                 source->references(), before);
    const PluginMemory after = pluginMemory();
    checks.check(after.blocks == memoryBefore.blocks, "nothing of the refused filter left: %d blocks",
                 after.blocks - memoryBefore.blocks);
    if (sizeof(void*) == 4) {
        const HandlerCheck handlers = exceptionHandlerCheck();
        checks.check(handlers.checked > 0 && handlers.refused == 0,
                     "the plugin's exception handlers on the stack are all ones Windows runs: %d found, %d refused",
                     handlers.checked, handlers.refused);
    }
    release(source->object());
}

void runRegistration(const char* pluginPath, Checks& checks) {
    Host host(pluginPath, checks);
    if (!host.ready()) return;
    checks.check(strcmp(host.plugin.version(), kVersion) == 0, "the entry point returns \"%s\"", kVersion);
    const Registration& r = host.env.registration(0);
    checks.check(r.apply != nullptr && r.userData == nullptr, "an apply function and no user data");
    checks.check(pluginMemory().blocks == 0, "loading allocates nothing that stays");
}

void runQueries(const char* pluginPath, const VectorCase& c, Checks& checks) {
    Host host(pluginPath, checks);
    if (!host.ready()) return;
    const ClipInfo info = yuy2Info(c.clipWidth, c.clipHeight);
    SourceClip* source = host.source(info, shapeOf(c), c.inputs, c.frameCount);
    {
        Value filter = host.plugin.apply(source->object(), nullptr, 0);
        ClipObject* clip = filter.asClip();
        if (!checks.check(clip != nullptr, "Quillane returns a clip")) return;

        checks.check(clipVersion(clip) == 2, "GetVersion is 2");
        const ClipInfo* out = clipInfo(clip);
        checks.check(out != nullptr && memcmp(out, &info, sizeof info) == 0,
                     "GetVideoInfo keeps every field of the input's, image_type included");
        bool parityKept = true;
        for (int n = -2; n < 12; ++n) parityKept = parityKept && clipParity(clip, n) == SourceClip::parity(n);
        checks.check(parityKept, "GetParity is the input's");

        struct Request {
            int64_t start, count;
        };
        constexpr Request kRequests[] = {{0, 100}, {48000, 7}, {123456789012, 3}, {5, 0}};
        bool audioKept = true;
        for (const Request& r : kRequests) {
            uint8_t buffer[512];
            memset(buffer, 0xEE, sizeof buffer);
            clipAudio(clip, buffer, r.start, r.count, host.env);
            const size_t bytes = static_cast<size_t>(r.count) * 4;
            for (size_t i = 0; i < sizeof buffer; ++i)
                audioKept = audioKept && buffer[i] == (i < bytes ? SourceClip::audioByte(r.start, i) : 0xEE);
        }
        checks.check(audioKept, "GetAudio is the input's, and writes only the samples asked for");

        // The host's cache asks every new clip whether it is a cache; only a cache answers.
        volatile uintptr_t answer = 0x5A5A5A5A;
        clipCacheHints(clip, 0x8666, static_cast<int>(reinterpret_cast<uintptr_t>(&answer)));
        constexpr int kHints[] = {-1, 0, 1, 2, 100};
        for (const int hint : kHints) clipCacheHints(clip, hint, hint * 3);
        checks.check(answer == 0x5A5A5A5A && source->cacheHintCalls() == 0,
                     "SetCacheHints answers nothing, not even the cache's probe, and passes nothing on");
        Frame* frame = clipFrame(clip, 0, host.env);
        checks.check(rowsEqual(*frame, c.frames[0].expected, shapeOf(c)), "frames unchanged by the hints");
        release(frame);
    }
    release(source->object());
}

struct ThreadRun {
    Host* host;
    ClipObject* filter;
    const VectorCase* c;
    int rounds;
    int mismatches;
};

unsigned long __stdcall pullFrames(void* context) {
    auto& run = *static_cast<ThreadRun*>(context);
    for (int i = 0; i < run.rounds; ++i) {
        const int k = i % run.c->frameCount;
        Frame* frame = clipFrame(run.filter, k, run.host->env);
        if (!rowsEqual(*frame, run.c->frames[k].expected, shapeOf(*run.c))) ++run.mismatches;
        release(frame);
    }
    return 0;
}

// Hosts that run filters on several threads ask one clip for several frames at once.
void runThreads(const char* pluginPath, const VectorCase& c, int threads, Checks& checks) {
    Host host(pluginPath, checks);
    if (!host.ready()) return;
    SourceClip* source = host.source(yuy2Info(c.clipWidth, c.clipHeight), shapeOf(c), c.inputs, c.frameCount);
    {
        Value filter = host.plugin.apply(source->object(), c.arguments, c.argumentCount);
        if (!checks.check(filter.asClip() != nullptr, "Quillane returns a clip")) return;
        constexpr int kMaxThreads = 8;
        ThreadRun runs[kMaxThreads];
        void* handles[kMaxThreads] = {};
        for (int t = 0; t < threads; ++t) {
            runs[t] = ThreadRun{&host, filter.asClip(), &c, 60, 0};
            handles[t] = CreateThread(nullptr, 0, &pullFrames, &runs[t], 0, nullptr);
            checks.check(handles[t] != nullptr, "thread %d started", t);
        }
        int mismatches = 0;
        for (int t = 0; t < threads; ++t) {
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

// The case a threads test pulls its frames from: the largest one.
const VectorCase* largestCase(const TestVectors& vectors) {
    const VectorCase* largest = nullptr;
    for (int i = 0; i < vectors.count(); ++i)
        if (largest == nullptr ||
            vectors.at(i).frameWidth * vectors.at(i).frameHeight > largest->frameWidth * largest->frameHeight)
            largest = &vectors.at(i);
    return largest;
}

bool startsWith(const char* text, const char* prefix, const char** rest) {
    const size_t n = strlen(prefix);
    if (strlen(text) < n || memcmp(text, prefix, n) != 0) return false;
    *rest = text + n;
    return true;
}

}  // namespace

int listCases(const TestVectors& vectors, CaseName* names, int capacity) {
    int count = 0;
    auto add = [&](const char* prefix, const char* name) {
        if (count < capacity) {
            names[count].text[0] = '\0';
            size_t i = 0;
            for (const char* p = prefix; *p && i + 1 < sizeof names[count].text; ++p) names[count].text[i++] = *p;
            for (const char* p = name; *p && i + 1 < sizeof names[count].text; ++p) names[count].text[i++] = *p;
            names[count].text[i] = '\0';
            ++count;
        }
    };
    add("registration", "");
    for (int i = 0; i < vectors.count(); ++i) add("frames/", vectors.at(i).label);
    for (const Refusal& r : kRefusals) add("refusal/", r.name);
    add("queries", "");
    add("threads/", "2");
    add("threads/", "4");
    return count;
}

bool runCase(const char* name, const char* pluginPath, const TestVectors& vectors) {
    Checks checks;
    const char* rest = nullptr;
    bool known = true;
    if (strcmp(name, "registration") == 0) {
        runRegistration(pluginPath, checks);
    } else if (startsWith(name, "frames/", &rest) && vectors.find(rest) != nullptr) {
        runFrameCase(pluginPath, *vectors.find(rest), checks);
    } else if (startsWith(name, "refusal/", &rest)) {
        known = false;
        for (const Refusal& r : kRefusals)
            if (strcmp(r.name, rest) == 0) {
                runRefusal(pluginPath, r, checks);
                known = true;
            }
    } else if (strcmp(name, "queries") == 0) {
        runQueries(pluginPath, vectors.at(0), checks);
    } else if (startsWith(name, "threads/", &rest)) {
        runThreads(pluginPath, *largestCase(vectors), rest[0] - '0', checks);
    } else {
        known = false;
    }
    if (!known) checks.check(false, "no case named %s", name);
    return checks.allPassed();
}

}  // namespace standin
