#pragma once

// The part of the VapourSynth 4 interface this plugin and its tests use,
// declared from the facts we checked against the real host: record layouts,
// constants, and the host's function table up to the last entry we call.
// Entries we never call are plain pointers, kept only for their place.

#include "fixed_width.h"

namespace vsapi {

// Handles the host owns; we only pass them back.
struct Core;
struct Node;
struct Frame;
struct Map;
struct Plugin;
struct FrameContext;

enum ColorFamily : int { kUndefinedFamily = 0, kGray = 1, kRgb = 2, kYuv = 3 };
enum SampleType : int { kInteger = 0, kFloat = 1 };
enum FilterMode : int { kParallel = 0, kParallelRequests = 1, kUnordered = 2, kFrameState = 3 };
enum RequestPattern : int { kGeneral = 0, kNoFrameReuse = 1, kStrictSpatial = 2 };
enum Activation : int { kInitial = 0, kAllFramesReady = 1, kError = -1 };
enum AppendMode : int { kReplace = 0, kAppend = 1 };
enum DataHint : int { kUnknownData = -1, kBinary = 0, kUtf8 = 1 };
// createCore: do not load the plugins of the user's folders.
inline constexpr int kCoreNoAutoload = 2;

constexpr int apiVersion(int major, int minor) { return major << 16 | minor; }
inline constexpr int kApiVersion = apiVersion(4, 0);

struct VideoFormat {
    int colorFamily;
    int sampleType;
    int bitsPerSample;
    int bytesPerSample;
    int subSamplingW;  // log2 of the chroma step across
    int subSamplingH;  // and down
    int numPlanes;
};
static_assert(sizeof(VideoFormat) == 28);

struct VideoInfo {
    VideoFormat format;  // colorFamily kUndefinedFamily: varies per frame
    int64_t fpsNum;
    int64_t fpsDen;
    int width;  // 0: varies per frame
    int height;
    int numFrames;
};
static_assert(sizeof(VideoInfo) == 64 && offsetof(VideoInfo, fpsNum) == 32 && offsetof(VideoInfo, width) == 48);

struct FilterDependency {
    Node* source;
    int requestPattern;
};

struct Api;

using FilterGetFrame = const Frame* (*)(int n, int activationReason, void* instanceData, void** frameData,
                                        FrameContext* context, Core* core, const Api* api);
using FilterFree = void (*)(void* instanceData, Core* core, const Api* api);
using FilterCreate = void (*)(const Map* in, Map* out, void* userData, Core* core, const Api* api);
using FrameDone = void (*)(void* userData, const Frame* frame, int n, Node* node, const char* errorMessage);

// The table the host hands every plugin and program, in the host's order.
struct Api {
    void* createVideoFilter;
    Node* (*createVideoFilter2)(const char* name, const VideoInfo* info, FilterGetFrame getFrame, FilterFree free,
                                int filterMode, const FilterDependency* dependencies, int dependencyCount,
                                void* instanceData, Core* core);
    void* unused2to6[5];
    void (*freeNode)(Node* node);
    Node* (*addNodeRef)(Node* node);
    void* unused9;
    const VideoInfo* (*getVideoInfo)(Node* node);
    void* unused11;
    Frame* (*newVideoFrame)(const VideoFormat* format, int width, int height, const Frame* propertySource,
                            Core* core);
    Frame* (*newVideoFrame2)(const VideoFormat* format, int width, int height, const Frame** planeSources,
                             const int* sourcePlanes, const Frame* propertySource, Core* core);
    void* unused14to15[2];
    void (*freeFrame)(const Frame* frame);
    const Frame* (*addFrameRef)(const Frame* frame);
    void* unused18;
    const Map* (*getFramePropertiesRO)(const Frame* frame);
    Map* (*getFramePropertiesRW)(Frame* frame);
    ptrdiff_t (*getStride)(const Frame* frame, int plane);
    const uint8_t* (*getReadPtr)(const Frame* frame, int plane);
    uint8_t* (*getWritePtr)(Frame* frame, int plane);
    const VideoFormat* (*getVideoFrameFormat)(const Frame* frame);
    void* unused25to26[2];
    int (*getFrameWidth)(const Frame* frame, int plane);
    int (*getFrameHeight)(const Frame* frame, int plane);
    void* unused29;
    // Writes at most 32 bytes, the terminating zero included; 0 when the format is not valid.
    int (*getVideoFormatName)(const VideoFormat* format, char* name);
    void* unused31;
    int (*queryVideoFormat)(VideoFormat* format, int colorFamily, int sampleType, int bitsPerSample,
                            int subSamplingW, int subSamplingH, Core* core);
    void* unused33to35[3];
    // Null on failure, with the reason in errorMessage.
    const Frame* (*getFrame)(int n, Node* node, char* errorMessage, int errorSize);
    void (*getFrameAsync)(int n, Node* node, FrameDone done, void* userData);
    const Frame* (*getFrameFilter)(int n, Node* node, FrameContext* context);
    void (*requestFrameFilter)(int n, Node* node, FrameContext* context);
    void* unused40to41[2];
    void (*setFilterError)(const char* message, FrameContext* context);
    void* unused43to46[4];
    Map* (*createMap)();
    void (*freeMap)(Map* map);
    void* unused49to50[2];
    void (*mapSetError)(Map* map, const char* message);
    const char* (*mapGetError)(const Map* map);
    void* unused53to55[3];
    int (*mapNumElements)(const Map* map, const char* key);  // -1: no such key
    void* unused57to58[2];
    int64_t (*mapGetInt)(const Map* map, const char* key, int index, int* error);
    int (*mapGetIntSaturated)(const Map* map, const char* key, int index, int* error);
    void* unused61;
    int (*mapSetInt)(Map* map, const char* key, int64_t value, int append);
    void* unused63;
    double (*mapGetFloat)(const Map* map, const char* key, int index, int* error);
    void* unused65to66[2];
    int (*mapSetFloat)(Map* map, const char* key, double value, int append);
    void* unused68;
    const char* (*mapGetData)(const Map* map, const char* key, int index, int* error);
    void* unused70to71[2];
    int (*mapSetData)(Map* map, const char* key, const char* data, int size, int hint, int append);
    Node* (*mapGetNode)(const Map* map, const char* key, int index, int* error);
    int (*mapSetNode)(Map* map, const char* key, Node* node, int append);
    int (*mapConsumeNode)(Map* map, const char* key, Node* node, int append);
    void* unused76to82[7];
    Plugin* (*getPluginByID)(const char* identifier, Core* core);
    void* unused84to95[12];
    Map* (*invoke)(Plugin* plugin, const char* name, const Map* arguments);
    Core* (*createCore)(int flags);
    void (*freeCore)(Core* core);
    void* unused99;
    int (*setThreadCount)(int threads, Core* core);
};
static_assert(offsetof(Api, freeNode) == 7 * sizeof(void*) && offsetof(Api, newVideoFrame2) == 13 * sizeof(void*) &&
              offsetof(Api, getVideoFormatName) == 30 * sizeof(void*) &&
              offsetof(Api, getFrame) == 36 * sizeof(void*) && offsetof(Api, setFilterError) == 42 * sizeof(void*) &&
              offsetof(Api, mapSetError) == 51 * sizeof(void*) && offsetof(Api, mapGetInt) == 59 * sizeof(void*) &&
              offsetof(Api, mapGetFloat) == 64 * sizeof(void*) && offsetof(Api, mapSetData) == 72 * sizeof(void*) &&
              offsetof(Api, getPluginByID) == 83 * sizeof(void*) && offsetof(Api, invoke) == 96 * sizeof(void*) &&
              offsetof(Api, setThreadCount) == 100 * sizeof(void*));

// What the host gives a plugin's entry point to describe itself with.
struct PluginApi {
    int (*getApiVersion)();
    // Once per plugin: identifier, namespace, display name, (major << 16 | minor), apiVersion(), flags 0.
    int (*configPlugin)(const char* identifier, const char* pluginNamespace, const char* name, int pluginVersion,
                        int apiVersion, int flags, Plugin* plugin);
    // Nonzero when registered; arguments as "name:type[:opt];...", returns as "clip:vnode;".
    int (*registerFunction)(const char* name, const char* arguments, const char* returnType, FilterCreate create,
                            void* userData, Plugin* plugin);
};

}  // namespace vsapi
