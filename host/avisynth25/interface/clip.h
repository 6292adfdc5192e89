#pragma once

#include "calling_convention.h"
#include "counted_pointer.h"
#include "fixed_width.h"
#include "interlocked.h"
#include "video_frame.h"
#include "video_info.h"

class IScriptEnvironment;

inline constexpr int AVISYNTH_INTERFACE_VERSION = 2;

// A clip as the host pulls from it. The order of the virtual functions is the
// host's table, slot by slot: do not reorder, insert or remove. The destructor
// comes last so that the host's compiler gives it one slot, the seventh, which
// the host calls to delete a clip.
class IClip {
public:
    IClip() : refcnt(0) {}
    IClip(const IClip&) = delete;
    IClip& operator=(const IClip&) = delete;

    virtual int __stdcall GetVersion() { return AVISYNTH_INTERFACE_VERSION; }
    virtual PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) = 0;
    virtual bool __stdcall GetParity(int n) = 0;
    virtual void __stdcall GetAudio(void* buf, int64_t start, int64_t count, IScriptEnvironment* env) = 0;
    virtual void __stdcall SetCacheHints(int cachehints, int frame_range) = 0;
    virtual const VideoInfo& __stdcall GetVideoInfo() = 0;
    virtual ~IClip() {}

    void AddRef() { interlockedIncrement(&refcnt); }
    void Release() {
        if (interlockedDecrement(&refcnt) == 0) delete this;
    }

    // Right after the table pointer, where the host's inline counting finds it.
    volatile int32_t refcnt;
};

using PClip = CountedPointer<IClip>;
static_assert(sizeof(PClip) == sizeof(void*));

// A clip that answers everything as its input does; filters override what they change.
class GenericVideoFilter : public IClip {
public:
    explicit GenericVideoFilter(const PClip& _child) : child(_child), vi(child->GetVideoInfo()) {}

    PVideoFrame __stdcall GetFrame(int n, IScriptEnvironment* env) override { return child->GetFrame(n, env); }
    bool __stdcall GetParity(int n) override { return child->GetParity(n); }
    void __stdcall GetAudio(void* buf, int64_t start, int64_t count, IScriptEnvironment* env) override {
        child->GetAudio(buf, start, count, env);
    }
    // Answers no query: the host's cache probes every clip here and only a cache may reply.
    void __stdcall SetCacheHints(int, int) override {}
    const VideoInfo& __stdcall GetVideoInfo() override { return vi; }

protected:
    PClip child;
    VideoInfo vi;
};

// The offsets the host's inline code uses. The classes are polymorphic, which
// makes offsetof conditionally supported; every compiler we build with has it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(IClip, refcnt) == sizeof(void*));
#pragma GCC diagnostic pop
