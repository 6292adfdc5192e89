// Registration, the script call's refusals and the clip's answers to the
// host's queries.

#include "cases.h"
#include "host_session.h"
#include "plugin_memory.h"
#include "safe_seh.h"
#include "system.h"

namespace standin {
namespace {

// One refused script call: the input's pixel type, up to two arguments of which count are passed,
// and the exact error message expected.
struct Refusal {
    const char* name;
    int32_t pixelType;
    Argument arguments[2];
    int count;
    const char* message;
};

// The cases fix the order of the checks: a non-YUY2 input is refused for its format before its bad
// strength, and strength 200 is refused before type 7; 128.01 lies just above the threshold limit.
constexpr Refusal kRefusalTable[] = {
    {"notYuy2WithBadStrength", kRgb32, {{"strength", 'i', 500, 0}}, 1, "Quillane: Requires YUY2 input"},
    {"strength129", kYuy2, {{"strength", 'i', 129, 0}}, 1, "QUILLANE:strength must be 0 to 128."},
    {"threshold128_01", kYuy2, {{"threshold", 'f', 0, 128.01f}}, 1, "QUILLANE:threshold must be 0 to 128."},
    {"type3", kYuy2, {{"type", 'i', 3, 0}}, 1, "QUILLANE:type must be 0 to 2."},
    {"strength200BeforeType7", kYuy2, {{"strength", 'i', 200, 0}, {"type", 'i', 7, 0}}, 2,
     "QUILLANE:strength must be 0 to 128."},
};

const Refusal* findRefusal(const char* name) {
    for (const Refusal& r : kRefusalTable)
        if (strcmp(r.name, name) == 0) return &r;
    return nullptr;
}

}  // namespace

int refusalCount() { return static_cast<int>(sizeof kRefusalTable / sizeof kRefusalTable[0]); }
const char* refusalName(int i) { return kRefusalTable[i].name; }

// Returns false only for a name missing from the table; a known name returns true even when the
// session does not start.
bool runRefusal(const char* pluginPath, const char* name, Checks& checks) {
    const Refusal* found = findRefusal(name);
    if (found == nullptr) return false;
    const Refusal& r = *found;
    HostSession host(pluginPath, checks);
    if (!host.ready()) return true;
    // A 64-pixel-wide YUY2 row takes 128 bytes, so kBlank holds exactly one 64x16 picture.
    ClipInfo info = yuy2Info(64, 16);
    info.pixelType = r.pixelType;
    static const uint8_t kBlank[128 * 16] = {};
    const uint8_t* pictures[] = {kBlank};
    SourceClip* source = host.source(info, FrameShape{128, 16, 128, 0}, pictures, 1);
    // The reference count and plugin memory taken before the call let the checks below show that
    // the refusal left no reference to the input and no block allocated.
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
    // The exception-handler check runs only in 32-bit builds.
    if (sizeof(void*) == 4) {
        const HandlerCheck handlers = exceptionHandlerCheck();
        checks.check(handlers.checked > 0 && handlers.refused == 0,
                     "the plugin's exception handlers on the stack are all ones Windows runs: %d found, %d refused",
                     handlers.checked, handlers.refused);
    }
    // Drops the reference this case holds on the source, after the checks that read its count.
    release(source->object());
    return true;
}

void runRegistration(const char* pluginPath, Checks& checks) {
    HostSession host(pluginPath, checks);
    if (!host.ready()) return;
    // Registration is checked on its own: the entry point's version string, a single apply
    // function with no user data, and no memory left allocated after loading.
    checks.check(strcmp(host.plugin.version(), kVersion) == 0, "the entry point returns \"%s\"", kVersion);
    const Registration& r = host.env.registration(0);
    checks.check(r.apply != nullptr && r.userData == nullptr, "an apply function and no user data");
    checks.check(pluginMemory().blocks == 0, "loading allocates nothing that stays");
}

void runQueries(const char* pluginPath, const VectorCase& c, Checks& checks) {
    HostSession host(pluginPath, checks);
    if (!host.ready()) return;
    const ClipInfo info = yuy2Info(c.clipWidth, c.clipHeight);
    SourceClip* source = host.source(info, shapeOf(c), c.inputs, c.frameCount);
    {
        Value filter = host.plugin.apply(source->object(), nullptr, 0);
        ClipObject* clip = filter.asClip();
        if (!checks.check(clip != nullptr, "Quillane returns a clip")) return;

        checks.check(clipVersion(clip) == 2, "GetVersion is 2");
        const ClipInfo* out = clipInfo(clip);
        // Compares the whole ClipInfo byte for byte, so every field must match the input's, not
        // only the video fields.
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
            // Samples are four bytes here: a count of 100 must fill 400 bytes with the source's
            // audio and leave the rest of the 512 at 0xEE, and a count of 0 must leave all of
            // them.
            const size_t bytes = static_cast<size_t>(r.count) * 4;
            for (size_t i = 0; i < sizeof buffer; ++i)
                audioKept = audioKept && buffer[i] == (i < bytes ? SourceClip::audioByte(r.start, i) : 0xEE);
        }
        checks.check(audioKept, "GetAudio is the input's, and writes only the samples asked for");

        // The host's cache asks every new clip whether it is a cache; only a cache answers.
        volatile uintptr_t answer = 0x5A5A5A5A;
        // The sentinel can change only if the clip writes through the address passed with the
        // probe, so an unchanged value shows it gave no answer.
        clipCacheHints(clip, 0x8666, static_cast<int>(reinterpret_cast<uintptr_t>(&answer)));
        constexpr int kHints[] = {-1, 0, 1, 2, 100};
        for (const int hint : kHints) clipCacheHints(clip, hint, hint * 3);
        checks.check(answer == 0x5A5A5A5A && source->cacheHintCalls() == 0,
                     "SetCacheHints answers nothing, not even the cache's probe, and passes nothing on");
        Frame* frame = clipFrame(clip, 0, host.env);
        // The first frame must still equal its expected bytes after all the hints, so the hints
        // changed nothing in the filter.
        checks.check(rowsEqual(*frame, c.frames[0].expected, shapeOf(c)), "frames unchanged by the hints");
        release(frame);
    }
    release(source->object());
}

}  // namespace standin
