#pragma once

// The real VapourSynth core, loaded from a path, with our plugin in it.

#include <string>
#include <variant>
#include <vector>

#include "cpu_id_source.h"
#include "vapoursynth_api.h"

namespace quillane::vstest {

// The core library to load: $QUILLANE_VAPOURSYNTH_CORE, else the one beside the project.
std::string coreLibraryPath();
// The plugin to load into it: $QUILLANE_VAPOURSYNTH_PLUGIN (an installed
// copy, say), else the one this build made.
std::string pluginPath();

// A named argument of a script call.
struct Argument {
    const char* name;
    std::variant<long long, double> value;
};

class Session {
public:
    // An empty session, ready() false, when the core library is not there;
    // skipReason() then says which variable to set.
    explicit Session(int threads = 0);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool ready() const { return core_ != nullptr && plugin_ != nullptr; }
    const std::string& skipReason() const { return skipReason_; }
    const std::string& loadError() const { return loadError_; }

    const vsapi::Api& api() const { return *api_; }
    vsapi::Core* core() const { return core_; }

    // core.quillane.Quillane(clip, ...): the node, or null with the host's message in error.
    // The clip's reference stays the caller's.
    vsapi::Node* quillane(vsapi::Node* clip, const std::vector<Argument>& arguments, std::string& error) const;
    // core.std.FUNCTION(clip, ...), the same way.
    vsapi::Node* callStd(const char* function, vsapi::Node* clip, const std::vector<Argument>& arguments,
                         std::string& error) const;

private:
    vsapi::Node* call(vsapi::Plugin* plugin, const char* function, vsapi::Node* clip,
                      const std::vector<Argument>& arguments, std::string& error) const;

    const vsapi::Api* api_ = nullptr;
    vsapi::Core* core_ = nullptr;
    vsapi::Plugin* plugin_ = nullptr;
    std::string skipReason_, loadError_;
};

// Replaces the processor test's reader inside the loaded plugin (null: the
// real one); false when the plugin's hook cannot be found.
bool setPluginCpuIdReader(CpuIdReader reader);

}  // namespace quillane::vstest
