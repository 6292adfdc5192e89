/*
 * HostSession holds one script environment from construction to destruction. The constructor
 * creates it and loads the built module by evaluating a LoadPlugin call, recording any error
 * instead of throwing. eval runs a script and hands back a clip; setClip binds a clip to a script
 * variable.
 */
#include "host_session.h"

namespace quillane::test {
namespace {

// Interface version the driver asks for: any of 6..12 gives the same environment.
constexpr int kInterfaceVersion = 8;

// Type 's' marks a string value.
AVS_Value stringValue(const char* text) {
    AVS_Value value{};
    value.type = 's';
    value.d.string = text;
    return value;
}

}  // namespace

HostSession::HostSession(const AvsApi& api) : api_(api), env_(api.createScriptEnvironment(kInterfaceVersion)) {
    const std::string script = std::string("LoadPlugin(\"") + modulePath() + "\")";
    AVS_Value result = api_.invoke(env_, "Eval", stringValue(script.c_str()), nullptr);
    // The text is read before releaseValue runs.
    if (result.type == avsc::kValueError) loadError_ = result.d.string;
    api_.releaseValue(result);
}

HostSession::~HostSession() { api_.deleteScriptEnvironment(env_); }

AVS_Clip* HostSession::eval(const std::string& script, std::string& error) {
    AVS_Value result = api_.invoke(env_, "Eval", stringValue(script.c_str()), nullptr);
    AVS_Clip* clip = nullptr;
    // A missing error text becomes "(no text)".
    if (result.type == avsc::kValueError) error = result.d.string != nullptr ? result.d.string : "(no text)";
    else if (result.type == avsc::kValueClip) clip = api_.takeClip(result, env_);
    else error = std::string("the script gave a value of kind '") + static_cast<char>(result.type) + "'";
    // Released on every branch, after the clip or the error text has been taken.
    api_.releaseValue(result);
    return clip;
}

void HostSession::setClip(const char* name, AVS_Clip* clip) {
    AVS_Value value{};
    // Wraps the clip in a value, binds it to name and then releases the local value.
    api_.setToClip(&value, clip);
    api_.setVar(env_, name, value);
    api_.releaseValue(value);
}

}  // namespace quillane::test
