/*
 * Registers the Quillane function and builds its node. create reads the clip and refuses what
 * refuseClip rejects, reads the optional arguments with their defaults, then makes a LumaCleaner
 * and checks memory, row width and clip size, the processor and the parameters before asking the
 * host for the node. Each failing exit releases the input once, directly or by deleting the
 * cleaner, and sets one error in out.
 */
#include "clip_format.h"
#include "cpu_id_source.h"
#include "filter_settings.h"
#include "luma_cleaner.h"
#include "module_export.h"
#include "plugin_contract.h"
#include "message_text.h"
#include "vapoursynth_api.h"

namespace quillane {
namespace {

constexpr const char* kIdentifier = "org.quillane.luma";
constexpr const char* kNamespace = "quillane";
constexpr const char* kDisplayName = "Quillane luma cleaner";
constexpr int kPluginVersion = 0 << 16 | 1;
constexpr const char* kFunctionName = "Quillane";
constexpr const char* kArguments = "clip:vnode;strength:int:opt;threshold:float:opt;type:int:opt;debug:int:opt;";
constexpr const char* kReturns = "clip:vnode;";

// Rows whose stride (the row's bytes rounded up to the host's alignment)
// still fits the core's 32-bit pitch.
constexpr int kWidestRow = INT32_MAX - 256;

int intArgument(const vsapi::Api& api, const vsapi::Map* in, const char* key, int fallback) {
    int absent = 0;
    // Saturated, so that a 64-bit value out of range stays out of range.
    const int value = api.mapGetIntSaturated(in, key, 0, &absent);
    // absent is nonzero when the key was not given, so a missing optional argument takes its
    // fallback.
    return absent ? fallback : value;
}

double floatArgument(const vsapi::Api& api, const vsapi::Map* in, const char* key, double fallback) {
    int absent = 0;
    const double value = api.mapGetFloat(in, key, 0, &absent);
    return absent ? fallback : value;
}

// The refusals come in the order the other hosts give them: the clip, its
// size and the memory for it, the processor, then strength, threshold, type.
void create(const vsapi::Map* in, vsapi::Map* out, void*, vsapi::Core* core, const vsapi::Api* api) {
    vsapi::Node* input = api->mapGetNode(in, "clip", 0, nullptr);
    const vsapi::VideoInfo info = *api->getVideoInfo(input);
    MessageText refusal;
    // A varying format or size, or a format without 8- to 16-bit integer luma, stops here before
    // any argument is read.
    if (refuseClip(info, *api, core, refusal)) {
        api->freeNode(input);
        api->mapSetError(out, refusal.text());
        return;
    }
    const int strength = intArgument(*api, in, "strength", kDefaultStrength);
    // Narrowed to float once, so the refusal check and the settings see the same value.
    const float threshold = thresholdToSingle(floatArgument(*api, in, "threshold", kDefaultThreshold));
    const int type = intArgument(*api, in, "type", kDefaultType);
    const int debug = intArgument(*api, in, "debug", kDefaultDebug);

    // From here the cleaner holds the input.
    LumaCleaner* cleaner = new LumaCleaner(input, info, makeFilterSettings(strength, threshold, type, debug), *api);
    const uint32_t width = static_cast<uint32_t>(info.width), height = static_cast<uint32_t>(info.height);
    // Without a cleaner nothing holds the input, so it is freed here; the delete of null below
    // does nothing.
    if (cleaner == nullptr) api->freeNode(input);
    // int64_t keeps the product exact: width 1,200,000,000 at 2 bytes is 2,400,000,000, above
    // kWidestRow, and is refused as no memory.
    const int64_t rowBytes = int64_t{info.width} * info.format.bytesPerSample;
    if (cleaner == nullptr || rowBytes > kWidestRow || !admitsClipSize(width, height) || !cleaner->createScratch()) {
        delete cleaner;
        const uint32_t dimensions[] = {width, height};
        // refusal is still empty, since refuseClip writes only when it refuses, so the text is
        // just the formatted message.
        api->mapSetError(out, refusal.addFormatted(kMessageNoMemory, dimensions, 2).text());
        return;
    }
    CpuIdLeaf1 leaf;
    cpuIdReader()(leaf);
    if (const char* text = creationRefusal(leaf, strength, threshold, type)) {
        delete cleaner;
        api->mapSetError(out, text);
        return;
    }
    vsapi::Node* node = cleaner->makeNode(core);
    if (node == nullptr) {
        delete cleaner;
        // An error already in out is kept; one is added only when none is there.
        if (api->mapGetError(out) == nullptr) api->mapSetError(out, "QUILLANE:the host could not make the filter.");
        return;
    }
    // Hands the node's reference to out, so create keeps none.
    api->mapConsumeNode(out, "clip", node, vsapi::kAppend);
}

}  // namespace
}  // namespace quillane

extern "C" QUILLANE_MODULE_ENTRY void VapourSynthPluginInit2(vsapi::Plugin* plugin, const vsapi::PluginApi* pluginApi) {
    using namespace quillane;
    pluginApi->configPlugin(kIdentifier, kNamespace, kDisplayName, kPluginVersion, vsapi::kApiVersion, 0, plugin);
    // No user data: create takes everything from its arguments.
    pluginApi->registerFunction(kFunctionName, kArguments, kReturns, &create, nullptr, plugin);
}
