#pragma once

#include <string>

#include "avs_api.h"

namespace quillane::test {

// One script environment of the real host with the module loaded.
class HostSession {
public:
    explicit HostSession(const AvsApi& api);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    const AvsApi& api() const { return api_; }
    AVS_ScriptEnvironment* env() const { return env_; }
    // Empty when the module loaded, else what the host said.
    const std::string& loadError() const { return loadError_; }

    // The clip a script gives, owned by the caller (release it with
    // releaseClip), or null with the host's error text.
    AVS_Clip* eval(const std::string& script, std::string& error);

    // Makes `clip` known to scripts under `name`.
    void setClip(const char* name, AVS_Clip* clip);

private:
    const AvsApi& api_;
    AVS_ScriptEnvironment* env_ = nullptr;
    std::string loadError_;
};

// A clip and its owner's release, for the tests' own references.
class ClipRef {
public:
    ClipRef(const AvsApi& api, AVS_Clip* clip) : api_(api), clip_(clip) {}
    ~ClipRef() {
        if (clip_ != nullptr) api_.releaseClip(clip_);
    }
    ClipRef(const ClipRef&) = delete;
    ClipRef& operator=(const ClipRef&) = delete;
    AVS_Clip* get() const { return clip_; }
    explicit operator bool() const { return clip_ != nullptr; }

private:
    const AvsApi& api_;
    AVS_Clip* clip_;
};

// A frame and its release.
class FrameRef {
public:
    FrameRef(const AvsApi& api, AVS_VideoFrame* frame) : api_(api), frame_(frame) {}
    ~FrameRef() {
        if (frame_ != nullptr) api_.releaseVideoFrame(frame_);
    }
    FrameRef(const FrameRef&) = delete;
    FrameRef& operator=(const FrameRef&) = delete;
    AVS_VideoFrame* get() const { return frame_; }
    explicit operator bool() const { return frame_ != nullptr; }

private:
    const AvsApi& api_;
    AVS_VideoFrame* frame_;
};

}  // namespace quillane::test
