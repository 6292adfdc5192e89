// avisynth.dll as the C-interface plugin meets it on Windows: the functions
// it calls, exported as a 32-bit host exports them (decorated __stdcall
// names), a YV12 source clip of our own, and the cases run on the plugin:
// its entry's name and convention, the registration, one frame, refusals,
// and the release. Every call into the plugin on 32 bits goes through a
// probe that checks the callee took its arguments off the stack.

#include "c_interface.h"
#include "filter_settings.h"
#include "instruction_sets.h"
#include "process_frame.h"
#include "row_scratch.h"
#include "system.h"

#if defined(_M_IX86)
#include "stdcall_probe.h"
#endif

// With extern "C" and __stdcall on the functions below, a 32-bit build exports decorated names
// such as _avs_get_frame@8, while other builds export the plain names.
#define STANDIN_EXPORT extern "C" __declspec(dllexport)

namespace {

// Counts FAIL lines across every case; quillane_standin_run returns 0 only while this stays zero.
int failures = 0;

// Writes one line, the 5-byte mark, the text and a newline, straight to descriptor 1 with _write,
// and counts a failure when ok is false.
void report(bool ok, const char* fmt, ...) {
    char line[512];
    va_list args;
    va_start(args, fmt);
    // Two bytes are kept spare, and _vsnprintf gives a negative length when it truncates, so used
    // is clamped to 510: the 5-byte mark, 510 bytes and the newline make 516, within the 520 of
    // out.
    const int length = _vsnprintf(line, sizeof line - 2, fmt, args);
    va_end(args);
    const int used = length < 0 ? static_cast<int>(sizeof line) - 2 : length;
    char out[520];
    const char* mark = ok ? "ok   " : "FAIL ";
    memcpy(out, mark, 5);
    memcpy(out + 5, line, static_cast<size_t>(used));
    out[5 + used] = '\n';
    _write(1, out, static_cast<unsigned>(used + 6));
    if (!ok) ++failures;
}

struct Frame {
    int refs;
    int pitch[3];
    int rows[3];
    int rowBytes[3];
    uint8_t* plane[3];  // Y, U, V
    uint8_t* block;
};

// Either a source (filter false, held set) or a filter from avs_new_c_filter (fi set, its child in
// fi->child when stored). refs counts holders; error takes fi->error when the filter's get_frame
// gives null.
struct Clip {
    int refs;
    bool filter;
    AVS_VideoInfo vi;
    AVS_FilterInfo* fi;  // a filter's
    Frame* held;         // a source's frame, which it keeps a reference to as a cache would
    const char* error;
};

// Each newFrame, newSource and avs_new_c_filter adds one and each final drop takes one away, so
// both counts are zero at the end only if every reference was released; freeCalls counts
// free_filter calls.
int liveClips = 0, liveFrames = 0, freeCalls = 0;
// Copies made by avs_save_string, at most 16, freed when the run ends.
const char* savedTexts[16];
int savedCount = 0;

// Pixel types as the plugin sees them: the first two are processed in runFrame, and RGB32 only
// serves as a format the plugin must refuse.
constexpr int kYv12 = static_cast<int>(0xA0000008u), kYuv420P10 = static_cast<int>(0xA0050008u), kRgb32 = 0x50000002;
constexpr int kWidth = 70, kHeight = 30;  // the last 6 pixels of a row lie past the last block

// width in bytes: twice the samples for 16-bit ones.
Frame* newFrame(int width, int height) {
    // calloc leaves every field zero, so refs and the arrays start clean before being set.
    Frame* f = static_cast<Frame*>(calloc(1, sizeof(Frame)));
    const int chromaWidth = width / 2, chromaHeight = height / 2;
    f->refs = 1;
    // Worked: a width of 70 rounds up to 128, plus 64 gives a luma pitch of 192; the chroma width
    // of 35 rounds up to 64 with nothing added. For 10-bit, 140 bytes give 256 and 70 give 128.
    f->pitch[0] = (width + 63) / 64 * 64 + 64;  // room a filter must not touch
    f->pitch[1] = f->pitch[2] = (chromaWidth + 63) / 64 * 64;
    f->rows[0] = height;
    f->rows[1] = f->rows[2] = chromaHeight;
    f->rowBytes[0] = width;
    f->rowBytes[1] = f->rowBytes[2] = chromaWidth;
    const size_t sizes[3] = {size_t(f->pitch[0]) * height, size_t(f->pitch[1]) * chromaHeight,
                             size_t(f->pitch[2]) * chromaHeight};
    // Zero-filled, so the bytes right of each row start at 0, which runFrame checks the source
    // still holds; 64 spare bytes follow the last plane.
    f->block = static_cast<uint8_t*>(calloc(1, sizes[0] + sizes[1] + sizes[2] + 64));
    f->plane[0] = f->block;
    f->plane[1] = f->plane[0] + sizes[0];
    f->plane[2] = f->plane[1] + sizes[1];
    ++liveFrames;
    return f;
}

// The copy has one reference and the same pitches, since newFrame derives them from the same
// width; whole pitch-wide rows are copied, padding included.
Frame* copyFrame(const Frame* from) {
    Frame* f = newFrame(from->rowBytes[0], from->rows[0]);
    for (int p = 0; p < 3; ++p) memcpy(f->plane[p], from->plane[p], size_t(f->pitch[p]) * f->rows[p]);
    return f;
}

// Accepts null, as dropClip passes a filter's held, which calloc left null.
void dropFrame(Frame* f) {
    if (f != nullptr && --f->refs == 0) {
        free(f->block);
        free(f);
        --liveFrames;
    }
}

// Selector 2 gives the U plane, 4 the V plane, and any other value the luma.
int planeIndex(int selector) { return selector == 2 ? 1 : selector == 4 ? 2 : 0; }

// The source's picture: noise on a gradient, with specks.
uint8_t pattern(int plane, int x, int y) {
    // The hash is deterministic, so sourceByte can recompute any source byte later. About one
    // sample in 53 becomes a speck of 250 or 5; the rest are x*3 + y*2 + 40 per plane plus up to
    // 18 of noise, wrapping at 256.
    uint32_t h = uint32_t(x) * 0x9e3779b1u ^ uint32_t(y) * 0x85ebca77u ^ uint32_t(plane) * 0xc2b2ae3du;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    if (h % 53 == 0) return h & 128 ? 250 : 5;
    return uint8_t(x * 3 + y * 2 + plane * 40 + int(h % 19));
}

// 1 byte a sample, or 2 for the 10-bit format (little-endian, at most 1023).
int sampleBytesOf(int pixelType) { return pixelType == kYuv420P10 ? 2 : 1; }

// In a 10-bit frame, odd bytes are high bytes and keep only 2 bits: a low byte of 200 with a high
// byte of 3 reads as 3*256 + 200 = 968.
uint8_t sourceByte(int pixelType, int plane, int x, int y) {
    if (sampleBytesOf(pixelType) == 1 || x % 2 == 0) return pattern(plane, x, y);
    return pattern(plane, x, y) & 3;  // the high byte of a 10-bit sample
}

// A one-frame 70x30 clip at 25 fps whose frame is filled once. avs_get_frame hands out this same
// frame with a reference added, so the plugin always receives a shared frame.
Clip* newSource(int pixelType) {
    Clip* c = static_cast<Clip*>(calloc(1, sizeof(Clip)));
    c->refs = 1;
    c->vi.width = kWidth;
    c->vi.height = kHeight;
    c->vi.fps_numerator = 25;
    c->vi.fps_denominator = 1;
    c->vi.num_frames = 1;
    c->vi.pixel_type = pixelType;
    // Widths are in bytes, so the 10-bit frame is 140 bytes wide.
    c->held = newFrame(kWidth * sampleBytesOf(pixelType), kHeight);
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < c->held->rows[p]; ++y)
            for (int x = 0; x < c->held->rowBytes[p]; ++x)
                c->held->plane[p][y * c->held->pitch[p] + x] = sourceByte(pixelType, p, x, y);
    ++liveClips;
    return c;
}

// On 32 bits, fi is the only argument, 4 bytes, and anything other than 4 bytes popped, as
// __stdcall pops, is reported. Other builds call directly.
void callFreeFilter(AVS_FilterInfo* fi) {
#if defined(_M_IX86)
    const uint32_t args[1] = {uint32_t(uintptr_t(fi))};
    uint32_t popped = 0;
    standinCallStdcall(reinterpret_cast<const void*>(fi->free_filter), args, 1, &popped);
    if (popped != 4) report(false, "free_filter took %u bytes of arguments off the stack, not 4", popped);
#else
    fi->free_filter(fi);
#endif
}

// On the last release of a filter, free_filter runs while the child is still held, then the child
// is released, which recurses down the chain.
void dropClip(Clip* c) {
    if (c == nullptr || --c->refs != 0) return;
    if (c->filter) {
        if (c->fi->free_filter != nullptr) {
            callFreeFilter(c->fi);
            ++freeCalls;
        }
        // The child is null when store_child was 0, and dropClip returns at once on null.
        dropClip(reinterpret_cast<Clip*>(c->fi->child));
        free(c->fi);
    }
    dropFrame(c->held);
    free(c);
    --liveClips;
}

// On 32 bits, (fi, n) is 8 bytes, and the frame pointer is the low 32 bits, EAX, of the probe's
// EDX:EAX.
AVS_VideoFrame* callGetFrame(AVS_FilterInfo* fi, int n) {
#if defined(_M_IX86)
    const uint32_t args[2] = {uint32_t(uintptr_t(fi)), uint32_t(n)};
    uint32_t popped = 0;
    const uint64_t result = standinCallStdcall(reinterpret_cast<const void*>(fi->get_frame), args, 2, &popped);
    if (popped != 8) report(false, "get_frame took %u bytes of arguments off the stack, not 8", popped);
    return reinterpret_cast<AVS_VideoFrame*>(uintptr_t(uint32_t(result)));
#else
    return fi->get_frame(fi, n);
#endif
}

}  // namespace

// The host's functions the plugin looks up in avisynth.dll.
STANDIN_EXPORT int __stdcall avs_add_function(AVS_ScriptEnvironment*, const char* name, const char* params,
                                              AVS_ApplyFunc apply, void* user_data);
// The new filter has one reference and copies the child's video info and env. With store_child,
// the child gains a reference held in fi->child. get_frame and free_filter stay null until the
// plugin sets them through *fi.
STANDIN_EXPORT AVS_Clip* __stdcall avs_new_c_filter(AVS_ScriptEnvironment* env, AVS_FilterInfo** fi, AVS_Value child,
                                                    int store_child) {
    Clip* from = reinterpret_cast<Clip*>(child.d.clip);
    Clip* c = static_cast<Clip*>(calloc(1, sizeof(Clip)));
    c->refs = 1;
    c->filter = true;
    c->fi = static_cast<AVS_FilterInfo*>(calloc(1, sizeof(AVS_FilterInfo)));
    c->fi->vi = from->vi;
    c->fi->env = env;
    if (store_child) {
        ++from->refs;
        c->fi->child = reinterpret_cast<AVS_Clip*>(from);
    }
    c->vi = from->vi;
    ++liveClips;
    *fi = c->fi;
    return reinterpret_cast<AVS_Clip*>(c);
}
// The value takes its own reference, so the caller still releases the one it had.
STANDIN_EXPORT void __stdcall avs_set_to_clip(AVS_Value* v, AVS_Clip* clip) {
    ++reinterpret_cast<Clip*>(clip)->refs;
    v->type = 'c';
    v->array_size = 0;
    v->d.clip = clip;
}
STANDIN_EXPORT void __stdcall avs_release_clip(AVS_Clip* clip) { dropClip(reinterpret_cast<Clip*>(clip)); }
// Null unless avs_get_frame saw the filter's get_frame return null.
STANDIN_EXPORT const char* __stdcall avs_clip_get_error(AVS_Clip* clip) { return reinterpret_cast<Clip*>(clip)->error; }
// Copies exactly length bytes and terminates them, so text need not be terminated. After 16 saves
// it returns null.
STANDIN_EXPORT const char* __stdcall avs_save_string(AVS_ScriptEnvironment*, const char* text, int length) {
    if (savedCount == 16) return nullptr;
    char* copy = static_cast<char*>(malloc(size_t(length) + 1));
    memcpy(copy, text, size_t(length));
    copy[length] = '\0';
    return savedTexts[savedCount++] = copy;
}
// A source returns its one held frame with another reference, so the caller's frame is shared with
// the source.
STANDIN_EXPORT AVS_VideoFrame* __stdcall avs_get_frame(AVS_Clip* clip, int n) {
    Clip* c = reinterpret_cast<Clip*>(clip);
    if (!c->filter) {
        ++c->held->refs;
        return reinterpret_cast<AVS_VideoFrame*>(c->held);
    }
    // Without get_frame, the child's frame is passed on. From a source that is source->held
    // itself, which runFrame reports as a failure.
    if (c->fi->get_frame == nullptr) return avs_get_frame(c->fi->child, n);  // handed on to the child
    AVS_VideoFrame* frame = callGetFrame(c->fi, n);
    if (frame == nullptr) c->error = c->fi->error;
    return frame;
}
STANDIN_EXPORT void __stdcall avs_release_video_frame(AVS_VideoFrame* frame) {
    dropFrame(reinterpret_cast<Frame*>(frame));
}
// A frame with one holder is writable already and stays as it is, giving 0. Otherwise the caller's
// reference moves to a fresh copy: the source frame at 2 goes back to 1, and the copy starts at 1.
STANDIN_EXPORT int __stdcall avs_make_writable(AVS_ScriptEnvironment*, AVS_VideoFrame** frame) {
    Frame* f = reinterpret_cast<Frame*>(*frame);
    if (f->refs == 1) return 0;
    Frame* copy = copyFrame(f);
    dropFrame(f);
    *frame = reinterpret_cast<AVS_VideoFrame*>(copy);
    return 1;
}
STANDIN_EXPORT int __stdcall avs_get_pitch_p(const AVS_VideoFrame* frame, int plane) {
    return reinterpret_cast<const Frame*>(frame)->pitch[planeIndex(plane)];
}
// Chroma pointers are given even for a shared frame; only luma is refused, with null.
STANDIN_EXPORT uint8_t* __stdcall avs_get_write_ptr_p(const AVS_VideoFrame* frame, int plane) {
    const Frame* f = reinterpret_cast<const Frame*>(frame);
    // As the host does: no luma to write into a shared frame.
    return f->refs == 1 || planeIndex(plane) != 0 ? f->plane[planeIndex(plane)] : nullptr;
}

namespace {

// Holds the latest avs_add_function call's arguments and how many calls came; runEntry needs
// exactly one.
struct Registration {
    const char* name;
    const char* params;
    AVS_ApplyFunc apply;
    void* userData;
    int count;
} registration;

// On 32 bits, env (null), the 8 bytes of the value and user_data make 4 words, 16 bytes; the
// 8-byte result in EDX:EAX is copied back into a value.
AVS_Value callApply(const AVS_Value& args) {
#if defined(_M_IX86)
    uint32_t words[4] = {0, 0, 0, uint32_t(uintptr_t(registration.userData))};
    memcpy(&words[1], &args, 8);
    uint32_t popped = 0;
    const uint64_t result =
        standinCallStdcall(reinterpret_cast<const void*>(registration.apply), words, 4, &popped);
    if (popped != 16) report(false, "the apply function took %u bytes of arguments off the stack, not 16", popped);
    AVS_Value value;
    memcpy(&value, &result, 8);
    return value;
#else
    return registration.apply(nullptr, args, registration.userData);
#endif
}

AVS_Value intValue(int i) {
    AVS_Value v{};
    v.type = 'i';
    v.d.integer = i;
    return v;
}

AVS_Value floatValue(float f) {
    AVS_Value v{};
    v.type = 'f';
    v.d.floating_pt = f;
    return v;
}

// Quillane(source, strength, threshold, type, debug) with the given values
// ('v' for omitted). The argument array takes the caller's reference to the
// source and drops it after the call, as the host's does.
AVS_Value applyQuillane(Clip* source, AVS_Value strength, AVS_Value threshold, AVS_Value type) {
    AVS_Value array[5] = {};
    array[0].type = 'c';
    array[0].d.clip = source;
    array[1] = strength;
    array[2] = threshold;
    array[3] = type;
    array[4].type = 'v';
    AVS_Value args{};
    args.type = 'a';
    args.array_size = 5;
    args.d.array = array;
    const AVS_Value result = callApply(args);
    // This drops the array's reference. The source then lives on only through a filter that stored
    // it as its child, or through references the caller kept.
    dropClip(source);
    return result;
}

AVS_Value voidValue() {
    AVS_Value v{};
    v.type = 'v';
    return v;
}

bool runEntry(void* plugin) {
#if defined(_M_IX86)
    const char* name = "_avisynth_c_plugin_init@4";
    if (GetProcAddress(plugin, "avisynth_c_plugin_init") != nullptr)
        report(false, "the entry is also exported undecorated");
#else
    const char* name = "avisynth_c_plugin_init";
#endif
    void* entry = GetProcAddress(plugin, name);
    report(entry != nullptr, "entry exported as %s", name);
    if (entry == nullptr) return false;
    if (GetProcAddress(plugin, "AvisynthPluginInit2") != nullptr || GetProcAddress(plugin, "AvisynthPluginInit3") != nullptr)
        report(false, "a C++ entry is exported too, which the host would prefer");
    static int environment;
    const char* version = nullptr;
#if defined(_M_IX86)
    const uint32_t args[1] = {uint32_t(uintptr_t(&environment))};
    uint32_t popped = 0;
    version = reinterpret_cast<const char*>(uintptr_t(uint32_t(standinCallStdcall(entry, args, 1, &popped))));
    // 4 bytes popped means the callee is __stdcall; a __cdecl entry leaves them on the stack.
    report(popped == 4, "the entry takes its 4 bytes of arguments off the stack (__stdcall): %u", popped);
#else
    using Entry = const char*(__stdcall*)(AVS_ScriptEnvironment*);
    version = reinterpret_cast<Entry>(entry)(reinterpret_cast<AVS_ScriptEnvironment*>(&environment));
#endif
    report(version != nullptr && strcmp(version, "Quillane ver 0.1") == 0, "the entry returns \"%s\"",
           version ? version : "(null)");
    // avs_add_function recorded these during the entry call.
    report(registration.count == 1 && registration.name && strcmp(registration.name, "Quillane") == 0 &&
               registration.params && strcmp(registration.params, "c[strength]i[threshold]f[type]i[debug]i") == 0,
           "registered %d function: %s \"%s\"", registration.count, registration.name ? registration.name : "-",
           registration.params ? registration.params : "-");
    // The later cases call registration.apply, so they run only after exactly one registration.
    return registration.count == 1;
}

// Counts: the source starts at 1, is raised to 2 here, and applyQuillane drops 1. Releasing the
// filter must call free_filter once and drop its child; the final dropClip frees the source, for
// the leak check.
void runFrame(int pixelType, const char* formatName) {
    const int freeCallsBefore = freeCalls;
    const bool deep = sampleBytesOf(pixelType) == 2;
    Clip* source = newSource(pixelType);
    ++source->refs;  // kept for the comparison
    const AVS_Value made = applyQuillane(source, intValue(16), floatValue(2.5f), intValue(2));
    report(made.type == 'c', "Quillane(strength=16, threshold=2.5, type=2) on %s %dx%d gives a clip", formatName,
           kWidth, kHeight);
    if (made.type != 'c') {
        if (made.type == 'e') report(false, "error: %s", made.d.string);
        dropClip(source);
        return;
    }
    Clip* filter = reinterpret_cast<Clip*>(made.d.clip);
    AVS_FilterInfo* fi = filter->fi;
    int mode = 0;  // a filter without set_cache_hints answers nothing
#if defined(_M_IX86)
    // The hint number and zero follow fi, 12 bytes in all; the answer is reported as the threading
    // mode, where 1 passes.
    const uint32_t hints[3] = {uint32_t(uintptr_t(fi)), 509, 0};
    uint32_t popped = 0;
    if (fi->set_cache_hints != nullptr) {
        mode = int(standinCallStdcall(reinterpret_cast<const void*>(fi->set_cache_hints), hints, 3, &popped));
        if (popped != 12) report(false, "set_cache_hints took %u bytes of arguments off the stack, not 12", popped);
    }
#else
    if (fi->set_cache_hints != nullptr) mode = fi->set_cache_hints(fi, 509, 0);
#endif
    report(mode == 1, "the threading mode asked for with set_cache_hints(509): %d (1, nice)", mode);

    // The source frame comes in shared, so the plugin has to make it writable before writing;
    // getting source->held itself back is a failure.
    Frame* out = reinterpret_cast<Frame*>(avs_get_frame(static_cast<AVS_Clip*>(made.d.clip), 0));
    report(out != nullptr && out != source->held, "frame 0 is a writable copy of the shared source frame");
    if (out != nullptr && out != source->held) {
        // What the core makes of the source's luma on its portable path.
        Frame* expected = copyFrame(source->held);
        quillane::RowScratch scratch;
        // Two bytes a sample for 8-bit rows, kDeepSampleBytes for the 10-bit format.
        scratch.create(kWidth, deep ? quillane::RowScratch::kDeepSampleBytes : sizeof(int16_t));
        quillane::FrameView view{expected->plane[0], expected->pitch[0], kWidth, kHeight,
                                 deep ? quillane::FrameLayout::Planar16 : quillane::FrameLayout::Planar};
        view.bitDepth = deep ? 10 : 8;
        quillane::processFrame(view, quillane::makeFilterSettings(16, 2.5f, 2, 0),
                               quillane::rowFunctionsFor(quillane::Isa::Scalar), scratch);
        bool lumaSame = true, chromaSame = true, sourceSame = true;
        int changed = 0;
        // Every byte up to the pitch is compared, padding included. Luma must equal the expected
        // copy, chroma the source's, and the source its own pattern within rows and zero past
        // them. changed must be above 0, so unchanged luma fails.
        for (int p = 0; p < 3; ++p)
            for (int y = 0; y < out->rows[p]; ++y)
                for (int x = 0; x < out->pitch[p]; ++x) {
                    const int at = y * out->pitch[p] + x;
                    if (p == 0 && out->plane[0][at] != expected->plane[0][at]) lumaSame = false;
                    if (p != 0 && out->plane[p][at] != source->held->plane[p][at]) chromaSame = false;
                    if (source->held->plane[p][at] != (x < source->held->rowBytes[p] ? sourceByte(pixelType, p, x, y) : 0))
                        sourceSame = false;
                    if (p == 0 && out->plane[0][at] != source->held->plane[0][at]) ++changed;
                }
        report(lumaSame && changed > 0, "luma equals the core's portable path (%d bytes changed), the 6 pixels past "
               "the last block and the row padding kept", changed);
        report(chromaSame, "chroma byte for byte the source's");
        report(sourceSame, "the shared source frame untouched");
        dropFrame(expected);
    }
    // dropFrame accepts null.
    dropFrame(out);
    dropClip(filter);
    report(freeCalls == freeCallsBefore + 1, "releasing the clip called free_filter once");
    dropClip(source);
}

void runRefusals() {
    // The source is made with one reference, which applyQuillane drops, so a refusal that keeps no
    // reference frees it at once.
    const AVS_Value strength = applyQuillane(newSource(kYv12), intValue(200), voidValue(), intValue(7));
    report(strength.type == 'e' && strcmp(strength.d.string, "QUILLANE:strength must be 0 to 128.") == 0,
           "strength=200, type=7 refused: %s", strength.type == 'e' ? strength.d.string : "(not an error)");
    const AVS_Value format = applyQuillane(newSource(kRgb32), voidValue(), voidValue(), voidValue());
    const char* wanted = "QUILLANE:the clip is 8-bit packed RGB with alpha, and Quillane takes 8- to 16-bit YUV or Y: "
                         "convert it with ConvertToYV24() first.";
    report(format.type == 'e' && strcmp(format.d.string, wanted) == 0, "RGB32 refused: %s",
           format.type == 'e' ? format.d.string : "(not an error)");
}

}  // namespace

STANDIN_EXPORT int __stdcall avs_add_function(AVS_ScriptEnvironment*, const char* name, const char* params,
                                              AVS_ApplyFunc apply, void* user_data) {
    // The pointers are kept as given, not copied, so they must outlive the call; the count grows
    // with each call.
    registration = {name, params, apply, user_data, registration.count + 1};
    return 0;
}

// __cdecl, matching the Run type main.cpp calls through. The frame and refusal cases need a
// successful entry, while the leak check and the failure count are reported whatever happened.
STANDIN_EXPORT int __cdecl quillane_standin_run(const char* pluginPath) {
    void* plugin = LoadLibraryA(pluginPath);
    report(plugin != nullptr, "%s loads", pluginPath);
    if (plugin == nullptr) return 1;
    if (runEntry(plugin)) {
        runFrame(kYv12, "YV12");
        runFrame(kYuv420P10, "YUV420P10");
        runRefusals();
    }
    report(liveClips == 0 && liveFrames == 0, "every clip and frame released (%d clips, %d frames left)", liveClips,
           liveFrames);
    // Freed only after every case has read its error texts.
    for (int i = 0; i < savedCount; ++i) free(const_cast<char*>(savedTexts[i]));
    // The plugin is unloaded only after all its callbacks, free_filter included, have run.
    FreeLibrary(plugin);
    report(failures == 0, "%d failures", failures);
    return failures == 0 ? 0 : 1;
}
