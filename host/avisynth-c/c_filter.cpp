/*
 * Connects Quillane to an AviSynth+ host through its C plugin interface. createFilter reads the
 * arguments and checks, in turn, the pixel type, the clip size, the memory for the filter and its
 * scratch, and the CPU with the settings. On a refusal it releases what it made and returns the
 * host's copy of an error text. Otherwise it fills a CFilter, picks the row functions for the best
 * instruction set and installs the callbacks. getFrame then makes each frame writable, leases
 * scratch from the pool and runs processFrame in place over the luma plane.
 */
#include "c_filter.h"

#include "clip_format.h"
#include "cpu_id_source.h"
#include "filter_settings.h"
#include "instruction_sets.h"
#include "plugin_contract.h"
#include "process_frame.h"
#include "scratch_pool.h"
#include "zeroed_memory.h"

namespace quillane::avsc {
namespace {

constexpr const char* kMessageNotWritable = "QUILLANE:a frame could not be made writable.";
constexpr const char* kMessageNoFrame = "QUILLANE:the input gave no frame.";

// What one Quillane clip keeps; the host holds it through the filter's user_data.
struct CFilter {
    // The function table createFilter received as user_data, used by every later callback.
    const HostFunctions* host;
    uint32_t width, height;
    LumaFormat format;
    int plane;
    FilterSettings settings;
    // Chosen once at creation for bestIsa() and shared by all frames.
    const RowFunctions* rowFunctions;
    // Created for the clip's width before any frame is asked for; getFrame leases from it on each
    // call.
    ScratchPool scratch;

    // Zero-filled memory, null when short, so creation can refuse instead of failing.
    static void* operator new(size_t bytes) noexcept { return allocateZeroed(bytes); }
    static void operator delete(void* object) noexcept { releaseZeroed(object); }
};

// Keeps only the pointer, so the text must outlive the script call; the constant texts passed here
// do.
AVS_Value errorValue(const char* message) {
    AVS_Value value{};
    value.type = kValueError;
    value.d.string = message;
    return value;
}

// The host's copy of a text built here, which outlives the call.
AVS_Value savedErrorValue(const HostFunctions& host, AVS_ScriptEnvironment* env, const MessageText& text) {
    const char* saved = host.saveString(env, text.text(), static_cast<int>(text.length()));
    return errorValue(saved != nullptr ? saved : "QUILLANE:not enough memory for the message.");
}

int intArgument(const AVS_Value& value, int fallback) { return value.type == kValueInt ? value.d.integer : fallback; }

// An int argument is read as a float too, so threshold=3 and threshold=3.0 give the same value.
double floatArgument(const AVS_Value& value, double fallback) {
    if (value.type == kValueInt) return value.d.integer;
    if (value.type == kValueFloat) return value.d.floating_pt;
    return fallback;
}

// Frames overlap on one filter when the host runs it on several threads:
// each takes scratch of its own from the pool.
AVS_VideoFrame* QUILLANE_AVSC_CC getFrame(AVS_FilterInfo* fi, int n) {
    CFilter& filter = *static_cast<CFilter*>(fi->user_data);
    const HostFunctions& host = *filter.host;
    AVS_VideoFrame* frame = host.getFrame(fi->child, n);
    // fi->error takes the child's own error text when there is one, else a constant, since the
    // text must outlive the call.
    if (frame == nullptr) {
        const char* reason = host.clipGetError(fi->child);
        fi->error = reason != nullptr ? reason : kMessageNoFrame;
        return nullptr;
    }
    // A negative result from makeWritable, or a null write pointer, means failure; the frame is
    // released before the null return because it is not handed back.
    uint8_t* data = host.makeWritable(fi->env, &frame) >= 0 ? host.getWritePtrP(frame, filter.plane) : nullptr;
    if (data == nullptr) {
        host.releaseVideoFrame(frame);
        fi->error = kMessageNotWritable;
        return nullptr;
    }
    // The lease is held for the whole of processFrame, so calls that overlap on this filter each
    // work in scratch of their own.
    const ScratchPool::Lease lease = filter.scratch.acquire();
    FrameView view{data, host.getPitchP(frame, filter.plane), filter.width, filter.height, filter.format.layout};
    view.bitDepth = filter.format.bitDepth;
    // The luma plane is changed in place, and the same frame goes back to the host.
    processFrame(view, filter.settings, *filter.rowFunctions, lease.scratch());
    return frame;
}

int QUILLANE_AVSC_CC setCacheHints(AVS_FilterInfo*, int hint, int) {
    // Only the threading-mode query gets an answer; every other hint gets 0.
    return hint == kCacheGetMtMode ? kMtNiceFilter : 0;
}

void QUILLANE_AVSC_CC freeFilter(AVS_FilterInfo* fi) {
    // user_data is cleared after the delete so that nothing finds a pointer to freed memory there.
    delete static_cast<CFilter*>(fi->user_data);
    fi->user_data = nullptr;
}

}  // namespace

AVS_Value QUILLANE_AVSC_CC createFilter(AVS_ScriptEnvironment* env, AVS_Value args, void* user_data) {
    const HostFunctions& host = *static_cast<const HostFunctions*>(user_data);
    // Arguments are taken by position: clip, strength, threshold, type, debug. Any that is not of
    // the expected type takes its default.
    const AVS_Value* arg = args.d.array;
    const int32_t strength = intArgument(arg[1], kDefaultStrength);
    const float threshold = thresholdToSingle(floatArgument(arg[2], kDefaultThreshold));
    const int32_t type = intArgument(arg[3], kDefaultType);
    const int32_t debug = intArgument(arg[4], kDefaultDebug);

    AVS_FilterInfo* fi = nullptr;
    AVS_Clip* const clip = host.newCFilter(env, &fi, arg[0], 1);
    if (clip == nullptr || fi == nullptr) return errorValue("QUILLANE:the host could not make the filter.");
    const AVS_VideoInfo& vi = fi->vi;
    const uint32_t width = static_cast<uint32_t>(vi.width), height = static_cast<uint32_t>(vi.height);

    MessageText message;
    LumaFormat format;
    CFilter* filter = nullptr;
    // The checks run in order and stop at the first one that leaves text in message. Because of
    // the short-circuit, filter is null when the size is refused or allocation fails, and
    // allocated but without scratch when scratch creation fails.
    if (!lumaFormatOf(vi.pixel_type, format)) {
        describeRefusal(vi.pixel_type, message);
    } else if (!admitsClipSize(width, height) || (filter = new CFilter) == nullptr ||
               !filter->scratch.create(width, scratchSampleBytes(format.layout))) {
        const uint32_t size[2] = {width, height};
        message.addFormatted(kMessageNoMemory, size, 2);
    } else {
        CpuIdLeaf1 leaf;
        cpuIdReader()(leaf);
        // creationRefusal returns null when the CPU and the settings are accepted.
        if (const char* text = creationRefusal(leaf, strength, threshold, type)) message.add(text);
    }
    // Any text means refusal. The filter (possibly null) is deleted and the clip released before
    // the saved text is returned.
    if (message.length() != 0) {
        delete filter;
        host.releaseClip(clip);
        return savedErrorValue(host, env, message);
    }

    // Fields are filled only once every check has passed.
    filter->host = &host;
    filter->width = width;
    filter->height = height;
    filter->format = format;
    filter->plane = lumaPlaneSelector(format.layout);
    filter->settings = makeFilterSettings(strength, threshold, type, debug);
    filter->rowFunctions = &rowFunctionsFor(bestIsa());
    // user_data is set before the callbacks that read it are installed.
    fi->user_data = filter;
    fi->get_frame = getFrame;
    fi->set_cache_hints = setCacheHints;
    fi->free_filter = freeFilter;

    AVS_Value result{};
    // The result holds the clip through setToClip before this function's own reference is
    // released.
    host.setToClip(&result, clip);
    host.releaseClip(clip);
    return result;
}

}  // namespace quillane::avsc
