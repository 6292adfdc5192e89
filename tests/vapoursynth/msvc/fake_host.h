#pragma once

// Just enough of a VapourSynth host to drive the plugin DLL by hand: maps,
// nodes and frames of our own behind the host's function table. Every entry
// the plugin has no business calling stops the program, naming the entry.

#include "system.h"
#include "vapoursynth_api.h"

namespace vsapi {

struct Node {
    VideoInfo info{};
    FilterGetFrame getFrame = nullptr;
    FilterFree free = nullptr;
    void* instance = nullptr;
    int mode = -1;
    Node* dependency = nullptr;
    int requestPattern = -1;
    int dependencies = 0;
    int references = 1;
};

struct Frame {
    VideoFormat format{};
    int width = 0, height = 0;
    uint8_t* planes[3] = {};
    ptrdiff_t strides[3] = {};
    const Frame* planeOwners[3] = {};  // the frame a shared plane belongs to; null for its own
    const Frame* propertySource = nullptr;
    mutable int references = 1;
};

struct Map {
    struct Entry {
        const char* key;
        char kind;  // 'n' node, 'i' int, 'f' float
        Node* node;
        int64_t integer;
        double floating;
    };
    Entry entries[8] = {};
    int count = 0;
    char error[512] = {};
};

}  // namespace vsapi

namespace standin {

// What the plugin did through the table, for the checks.
struct HostLog {
    int requestedFrame = -1;
    int framesHandedOut = 0;
    int filterErrors = 0;
    char lastFilterError[512] = {};
    // The stride of the next fresh plane newVideoFrame2 makes.
    ptrdiff_t nextFreshStride = 0;
};

HostLog& hostLog();
const vsapi::Api& hostApi();
const vsapi::PluginApi& pluginApi();

// What the plugin's entry point said about itself.
struct Registration {
    int configured = 0, registered = 0;
    char identifier[128], pluginNamespace[64], arguments[256], returnType[64], function[64];
    int apiVersion, flags;
    vsapi::FilterCreate create;
};
Registration& registration();

// The frame the next getFrameFilter hands the plugin (with a reference of its own).
void serveFrame(const vsapi::Frame* frame);

// A frame of patternByte bytes, planes at the given strides.
vsapi::Frame* patternFrame(const vsapi::VideoFormat& format, int width, int height, int n, const ptrdiff_t* strides);

void mapSetNode(vsapi::Map& map, const char* key, vsapi::Node* node);
void mapSetInt(vsapi::Map& map, const char* key, int64_t value);
void mapSetFloat(vsapi::Map& map, const char* key, double value);
vsapi::Node* mapNode(const vsapi::Map& map, const char* key);

}  // namespace standin
