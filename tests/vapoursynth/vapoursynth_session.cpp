/*
 * Loads the VapourSynth core library with dlopen, takes its API table, creates a core with
 * autoloading off, and loads the plugin into it through std.LoadPlugin, so tests meet the plugin
 * as a script would. Both library paths come from environment variables, with build-time defaults.
 * Script calls go through call, which packs the clip and named arguments into a map, invokes the
 * function, and turns the result map into a node or the host's message. setPluginCpuIdReader
 * reaches the plugin that the core has already loaded into this process and swaps its processor
 * reader.
 */
#include "vapoursynth_session.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdlib>

namespace quillane::vstest {
namespace {

constexpr const char* kCoreVariable = "QUILLANE_VAPOURSYNTH_CORE";
constexpr const char* kPluginVariable = "QUILLANE_VAPOURSYNTH_PLUGIN";

std::string fromEnvironment(const char* variable, const char* fallback) {
    const char* set = std::getenv(variable);
    // An empty value counts as unset, so the fallback is used.
    return set != nullptr && *set != '\0' ? set : fallback;
}

using GetApi = const vsapi::Api* (*)(int version);

// The core stays loaded for the process: it cannot be unloaded safely.
const vsapi::Api* loadApi(const std::string& path, std::string& error) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (library == nullptr) {
        error = dlerror();
        return nullptr;
    }
    const auto getApi = reinterpret_cast<GetApi>(dlsym(library, "getVapourSynthAPI"));
    if (getApi == nullptr) {
        error = path + " has no getVapourSynthAPI";
        return nullptr;
    }
    const vsapi::Api* api = getApi(vsapi::kApiVersion);
    // Null when the core does not serve kApiVersion; the message names that version as 4.0.
    if (api == nullptr) error = path + " does not serve API 4.0";
    return api;
}

void setArgument(const vsapi::Api& api, vsapi::Map* map, const Argument& argument) {
    // A long long goes in as a host integer and anything else as a float, since the variant has
    // only these two types.
    if (const long long* integer = std::get_if<long long>(&argument.value))
        api.mapSetInt(map, argument.name, *integer, vsapi::kReplace);
    else
        api.mapSetFloat(map, argument.name, std::get<double>(argument.value), vsapi::kReplace);
}

}  // namespace

std::string coreLibraryPath() { return fromEnvironment(kCoreVariable, QUILLANE_VAPOURSYNTH_CORE_DEFAULT); }

std::string pluginPath() { return fromEnvironment(kPluginVariable, QUILLANE_VAPOURSYNTH_PLUGIN); }

Session::Session(int threads) {
    const std::string path = coreLibraryPath();
    struct stat info;
    // A missing library becomes a skip reason rather than a load error; every later failure is
    // recorded in loadError_.
    if (stat(path.c_str(), &info) != 0) {
        skipReason_ = "no VapourSynth core at " + path + ": set " + kCoreVariable +
                      " to an installed libvapoursynth.so.4 (with the std filter libraries beside it)";
        return;
    }
    api_ = loadApi(path, loadError_);
    if (api_ == nullptr) return;
    // With autoloading off, the only plugins besides the built-in ones are the one loaded
    // explicitly below.
    core_ = api_->createCore(vsapi::kCoreNoAutoload);
    if (core_ == nullptr) {
        loadError_ = "createCore failed";
        return;
    }
    // Zero or a negative count leaves the host's own thread count.
    if (threads > 0) api_->setThreadCount(threads, core_);
    vsapi::Map* arguments = api_->createMap();
    api_->mapSetData(arguments, "path", pluginPath().c_str(), -1, vsapi::kUtf8, vsapi::kReplace);
    // The plugin is loaded the way a script does it, through std.LoadPlugin with a "path"
    // argument, and any failure arrives as the result map's error.
    vsapi::Map* result = api_->invoke(api_->getPluginByID("com.vapoursynth.std", core_), "LoadPlugin", arguments);
    if (const char* error = api_->mapGetError(result))
        loadError_ = std::string("LoadPlugin: ") + error;
    else
        plugin_ = api_->getPluginByID("org.quillane.luma", core_);
    // This covers a LoadPlugin that succeeded but registered no plugin under the expected
    // identifier.
    if (plugin_ == nullptr && loadError_.empty()) loadError_ = "the plugin registered no org.quillane.luma";
    // Both maps are freed on every path once the core exists.
    api_->freeMap(result);
    api_->freeMap(arguments);
}

Session::~Session() {
    // core_ is set only after api_ is, so api_ is valid here whenever core_ is.
    if (core_ != nullptr) api_->freeCore(core_);
}

vsapi::Node* Session::quillane(vsapi::Node* clip, const std::vector<Argument>& arguments, std::string& error) const {
    return call(plugin_, "Quillane", clip, arguments, error);
}

vsapi::Node* Session::callStd(const char* function, vsapi::Node* clip, const std::vector<Argument>& arguments,
                              std::string& error) const {
    return call(api_->getPluginByID("com.vapoursynth.std", core_), function, clip, arguments, error);
}

vsapi::Node* Session::call(vsapi::Plugin* plugin, const char* function, vsapi::Node* clip,
                           const std::vector<Argument>& arguments, std::string& error) const {
    vsapi::Map* in = api_->createMap();
    // mapSetNode takes its own reference, so the caller's reference to the clip stays the
    // caller's, as the header promises.
    api_->mapSetNode(in, "clip", clip, vsapi::kReplace);
    for (const Argument& argument : arguments) setArgument(*api_, in, argument);
    vsapi::Map* out = api_->invoke(plugin, function, in);
    vsapi::Node* node = nullptr;
    if (const char* message = api_->mapGetError(out))
        error = message;
    else
        node = api_->mapGetNode(out, "clip", 0, nullptr);
    api_->freeMap(out);
    api_->freeMap(in);
    return node;
}

bool setPluginCpuIdReader(CpuIdReader reader) {
    // RTLD_NOLOAD only finds a copy already in the process, the one the core loaded; the dlclose
    // below drops only the count this call added.
    void* plugin = dlopen(pluginPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (plugin == nullptr) return false;
    using SetReader = CpuIdReader (*)(CpuIdReader);
    const auto set = reinterpret_cast<SetReader>(dlsym(plugin, "QuillaneSetCpuIdReader"));
    // The previous reader returned by set is not kept.
    if (set != nullptr) set(reader);
    dlclose(plugin);
    return set != nullptr;
}

}  // namespace quillane::vstest
