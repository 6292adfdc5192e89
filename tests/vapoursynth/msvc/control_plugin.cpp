// A negative control for the stand-in: a plugin that registers as Quillane
// does but makes each frame from fresh planes, copying nothing and sharing
// nothing, and refuses nothing. The stand-in must report it.

#include "vapoursynth_api.h"

namespace {

// The input node and its clip info. The info is handed unchanged to the node this plugin makes.
struct Instance {
    vsapi::Node* input;
    vsapi::VideoInfo info;
};

// On kInitial it only requests input frame n and returns null. On the next call it builds an
// output frame with no source plane, so every plane is new, and takes the properties from the
// input frame.
const vsapi::Frame* getFrame(int n, int reason, void* data, void**, vsapi::FrameContext* context, vsapi::Core* core,
                             const vsapi::Api* api) {
    Instance& self = *static_cast<Instance*>(data);
    if (reason == vsapi::kInitial) {
        api->requestFrameFilter(n, self.input, context);
        return nullptr;
    }
    const vsapi::Frame* source = api->getFrameFilter(n, self.input, context);
    // With every source null, the fake host's newVideoFrame2 allocates each plane fresh and never
    // reads the plane indices.
    const vsapi::Frame* none[3] = {};
    const int planes[3] = {0, 1, 2};
    vsapi::Frame* frame = api->newVideoFrame2(&self.info.format, self.info.width, self.info.height, none, planes,
                                              source, core);
    // Gives back the reference that getFrameFilter added to the input frame.
    api->freeFrame(source);
    return frame;
}

void freeInstance(void* data, vsapi::Core*, const vsapi::Api* api) { api->freeNode(static_cast<Instance*>(data)->input); }

// One global instance, so each call to create overwrites the previous input and info.
Instance theInstance;

// Reads no setting and never sets an error, so any arguments are accepted and a node is always
// made.
void create(const vsapi::Map* in, vsapi::Map* out, void*, vsapi::Core* core, const vsapi::Api* api) {
    theInstance.input = api->mapGetNode(in, "clip", 0, nullptr);
    theInstance.info = *api->getVideoInfo(theInstance.input);
    const vsapi::FilterDependency dependency{theInstance.input, vsapi::kStrictSpatial};
    vsapi::Node* node = api->createVideoFilter2("Quillane", &theInstance.info, &getFrame, &freeInstance,
                                                vsapi::kParallel, &dependency, 1, &theInstance, core);
    api->mapConsumeNode(out, "clip", node, vsapi::kAppend);
}

}  // namespace

extern "C" __declspec(dllexport) void VapourSynthPluginInit2(vsapi::Plugin* plugin, const vsapi::PluginApi* pluginApi) {
    // Registers with the same identifier, namespace and API version that main.cpp's registration
    // checks expect, so those checks pass and only the frame checks can tell this plugin apart.
    pluginApi->configPlugin("org.quillane.luma", "quillane", "control", 1, vsapi::kApiVersion, 0, plugin);
    // The argument and return strings match kArguments in main.cpp byte for byte.
    pluginApi->registerFunction("Quillane", "clip:vnode;strength:int:opt;threshold:float:opt;type:int:opt;debug:int:opt;",
                                "clip:vnode;", &create, nullptr, plugin);
}
