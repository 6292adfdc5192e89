// A stand-in for a 64-bit VapourSynth host on Windows: loads the plugin DLL,
// calls its entry point as the host does, and drives Quillane through a
// function table of its own: one refusal, then frames.
//   vs_standin_host PLUGIN.dll VECTORS
// Says a line per check and exits 0 only when all passed.

#include "checks.h"
#include "fake_host.h"
#include "filter_settings.h"
#include "pattern_bytes.h"
#include "standin_vectors.h"

namespace {

using namespace standin;
using quillane::vstest::patternByte;
using quillane::vstest::StandInVectors;

// Must equal the registered argument string exactly, since checkRegistration compares it with
// strcmp.
constexpr const char* kArguments = "clip:vnode;strength:int:opt;threshold:float:opt;type:int:opt;debug:int:opt;";
// 4:2:0, 8 bits: what the host's format query would answer.
constexpr vsapi::VideoFormat kYuv420{vsapi::kYuv, vsapi::kInteger, 8, 1, 1, 1, 3};
// Source plane strides: luma 96, chroma 64. The chroma check reads the input at these same
// strides.
constexpr ptrdiff_t kSourceStrides[3] = {96, 64, 64};

// Reads the header and checks its magic, then width x height x frames luma bytes: 64x48 over 3
// frames is 9216 bytes. It allocates at least one byte, so malloc never gets a zero size.
bool loadVectors(const char* path, StandInVectors& header, uint8_t*& luma) {
    void* file = fopen(path, "rb");
    if (file == nullptr) return false;
    bool read = fread(&header, sizeof header, 1, file) == 1 && header.magic == StandInVectors::kMagic;
    const size_t bytes = read ? static_cast<size_t>(header.width) * header.height * header.frames : 0;
    luma = static_cast<uint8_t*>(malloc(bytes ? bytes : 1));
    read = read && fread(luma, 1, bytes, file) == bytes;
    fclose(file);
    return read;
}

// Checks that the entry point configured and registered exactly once, with the expected names, API
// 4.0, no flags and the exact signature.
void checkRegistration(Checks& checks) {
    const Registration& r = registration();
    checks.check(r.configured == 1 && r.registered == 1, "configPlugin and registerFunction called once each (%d, %d)",
                 r.configured, r.registered);
    checks.check(strcmp(r.pluginNamespace, "quillane") == 0, "namespace '%s'", r.pluginNamespace);
    checks.check(strcmp(r.identifier, "org.quillane.luma") == 0, "identifier '%s'", r.identifier);
    checks.check(r.apiVersion == vsapi::apiVersion(4, 0) && r.flags == 0, "asks for API 4.0 (0x%x), flags %d",
                 r.apiVersion, r.flags);
    checks.check(strcmp(r.function, "Quillane") == 0 && strcmp(r.arguments, kArguments) == 0 &&
                     strcmp(r.returnType, "clip:vnode;") == 0,
                 "registers %s(%s) returning %s", r.function, r.arguments, r.returnType);
}

// Both strength 200 and type 7 are out of range, and the message must equal kMessageStrength, so
// the strength message has to be the one reported. The plugin must also free the clip that
// mapGetNode counted, bringing it back to 1.
void checkRefusal(vsapi::Node& source, Checks& checks) {
    vsapi::Map in, out;
    mapSetNode(in, "clip", &source);
    mapSetInt(in, "strength", 200);
    mapSetInt(in, "type", 7);
    // The core and user data are null, so the plugin must not need them to refuse.
    registration().create(&in, &out, nullptr, nullptr, &hostApi());
    checks.check(strcmp(out.error, quillane::kMessageStrength) == 0, "strength=200, type=7 refused with '%s'",
                 out.error);
    checks.check(mapNode(out, "clip") == nullptr && source.references == 1,
                 "no node made and the clip's reference given back (%d held)", source.references);
}

// Frame n through the filter's getFrame as the host calls it, output luma
// planes of freshStride bytes.
void checkFrame(vsapi::Node& filter, int n, ptrdiff_t freshStride, const StandInVectors& header,
                const uint8_t* expected, Checks& checks) {
    HostLog& log = hostLog();
    vsapi::Frame* source = patternFrame(kYuv420, header.width, header.height, n, kSourceStrides);
    serveFrame(source);
    // The fresh luma plane's stride is set before the call that makes the output frame.
    log.nextFreshStride = freshStride;
    void* frameData = nullptr;
    // The first call, with kInitial, must return null and request input frame n.
    const vsapi::Frame* nothing = filter.getFrame(n, vsapi::kInitial, filter.instance, &frameData, nullptr, nullptr,
                                                  &hostApi());
    checks.check(nothing == nullptr && log.requestedFrame == n, "frame %d: first call asks for input frame %d", n,
                 log.requestedFrame);
    // The second call, with kAllFramesReady, is where the plugin gets the served frame and builds
    // its output.
    const vsapi::Frame* frame = filter.getFrame(n, vsapi::kAllFramesReady, filter.instance, &frameData, nullptr,
                                                nullptr, &hostApi());
    if (!checks.check(frame != nullptr && log.filterErrors == 0, "frame %d (output stride %d) made", n,
                      static_cast<int>(freshStride)))
        return;
    int wrongLuma = 0;
    // Compares only the first width bytes of each row, so the fresh plane's padding is never read.
    for (int y = 0; y < header.height; ++y)
        for (int x = 0; x < header.width; ++x)
            wrongLuma += frame->planes[0][y * frame->strides[0] + x] != expected[y * header.width + x];
    checks.check(wrongLuma == 0, "frame %d: luma as the reference cleans it (%d samples differ)", n, wrongLuma);
    // The luma plane must be the output's own, and each chroma plane must be the input's plane
    // itself, shared through planeOwners rather than copied.
    checks.check(frame->planeOwners[0] == nullptr && frame->planeOwners[1] == source &&
                     frame->planeOwners[2] == source && frame->planes[1] == source->planes[1] &&
                     frame->planes[2] == source->planes[2],
                 "frame %d: a fresh luma plane, both chroma planes the input's own", n);
    int wrongChroma = 0;
    // Reads the input's chroma at the source strides over height / 2 rows and width / 2 columns
    // (4:2:0), confirming nothing was written through the shared pointers.
    for (int p = 1; p < 3; ++p)
        for (int y = 0; y < header.height / 2; ++y)
            for (int x = 0; x < header.width / 2; ++x)
                wrongChroma += source->planes[p][y * kSourceStrides[p] + x] != patternByte(n, p, x, y);
    checks.check(wrongChroma == 0, "frame %d: chroma untouched (%d bytes changed)", n, wrongChroma);
    checks.check(frame->propertySource == source, "frame %d: properties taken from the input frame", n);
    hostApi().freeFrame(frame);
    // Trace: patternFrame starts at 1, getFrameFilter raises it to 2, and sharing two chroma
    // planes raises it to 4. The plugin's free brings it to 3, and freeing the output releases
    // both shared planes, back to 1.
    checks.check(source->references == 1, "frame %d: the input frame's references given back (%d held)", n,
                 source->references);
    hostApi().freeFrame(source);
}

// Builds the node with the vector file's settings and checks its mode, dependency and clip info
// before checking each frame.
void checkFrames(vsapi::Node& source, const StandInVectors& header, const uint8_t* luma, Checks& checks) {
    vsapi::Map in, out;
    mapSetNode(in, "clip", &source);
    mapSetInt(in, "strength", header.strength);
    mapSetFloat(in, "threshold", header.threshold);
    mapSetInt(in, "type", header.type);
    mapSetInt(in, "debug", header.debug);
    registration().create(&in, &out, nullptr, nullptr, &hostApi());
    vsapi::Node* filter = mapNode(out, "clip");
    if (!checks.check(filter != nullptr && out.error[0] == '\0', "Quillane(clip, strength=%d, threshold=%.1f, type=%d) made a node ('%s')",
                      header.strength, header.threshold, header.type, out.error))
        return;
    // Parallel mode, exactly one dependency, which must be the input node, and the strictly
    // spatial request pattern.
    checks.check(filter->mode == vsapi::kParallel && filter->dependencies == 1 && filter->dependency == &source &&
                     filter->requestPattern == vsapi::kStrictSpatial,
                 "parallel, one dependency on the input, strictly spatial");
    const vsapi::VideoInfo &made = filter->info, &given = source.info;
    checks.check(memcmp(&made.format, &given.format, sizeof given.format) == 0 && made.width == given.width &&
                     made.height == given.height && made.numFrames == given.numFrames &&
                     made.fpsNum == given.fpsNum && made.fpsDen == given.fpsDen,
                 "the node's clip info is the input's");
    const size_t frameBytes = static_cast<size_t>(header.width) * header.height;
    for (int n = 0; n < header.frames; ++n)
        checkFrame(*filter, n, n == 0 ? kSourceStrides[0] : kSourceStrides[0] + 64, header, luma + n * frameBytes,
                   checks);
    // Calls the plugin's free, which must release the input reference. The filter node is then
    // deleted here, since freeNode never deletes.
    filter->free(filter->instance, nullptr, &hostApi());
    checks.check(source.references == 1, "free gives the input's reference back (%d held)", source.references);
    delete filter;
}

}  // namespace

// Exits 2 for bad usage or unreadable vectors, 1 when any check fails, 0 when all pass; a trapped
// host entry exits 3.
int main(int argc, char** argv) {
    if (argc != 3) {
        say("usage: %s PLUGIN.dll VECTORS", argc > 0 ? argv[0] : "vs_standin_host");
        return 2;
    }
    StandInVectors header;
    uint8_t* luma = nullptr;
    if (!loadVectors(argv[2], header, luma)) {
        say("FAIL cannot read the vectors %s", argv[2]);
        return 2;
    }
    Checks checks;
    void* module = LoadLibraryA(argv[1]);
    // GetLastError is read only when the load failed.
    if (!checks.check(module != nullptr, "LoadLibrary %s (error %lu)", argv[1], module ? 0ul : GetLastError())) return 1;
    using Entry = void (*)(vsapi::Plugin*, const vsapi::PluginApi*);
    const auto entry = reinterpret_cast<Entry>(GetProcAddress(module, "VapourSynthPluginInit2"));
    if (!checks.check(entry != nullptr, "exports VapourSynthPluginInit2")) return 1;
    // Passes a null plugin handle; the host's configPlugin and registerFunction ignore it.
    entry(nullptr, &pluginApi());
    checkRegistration(checks);
    // Without a create function there is nothing to drive, so only the registration checks count.
    if (registration().create != nullptr) {
        vsapi::Node source;
        // A 4:2:0 input at 25/1 fps. Its reference count starts at 1, and both the refusal and the
        // frame checks require it back at 1.
        source.info = vsapi::VideoInfo{kYuv420, 25, 1, header.width, header.height, header.frames};
        checkRefusal(source, checks);
        checkFrames(source, header, luma, checks);
    }
    FreeLibrary(module);
    free(luma);
    say(checks.allPassed() ? "all checks passed" : "some checks FAILED");
    return checks.allPassed() ? 0 : 1;
}
