#pragma once

// The clip the stand-in host gives the filter as its input: a table of the
// seven slots over frames from the test vectors, served in the sharing state
// the case asks for.

#include "host_abi.h"
#include "host_frames.h"
#include "spin_lock.h"

namespace standin {

class SourceClip {
public:
    // Frames n = 0, 1, ... show `pictures[n]` (each shape.pitch * shape.height bytes).
    static SourceClip* create(const ClipInfo& info, FrameFactory& frames, const FrameShape& shape,
                              const uint8_t* const* pictures, int pictureCount);

    ClipObject* object() { return &self_; }
    int references() const { return self_.refcnt; }

    // How later requests are served.
    void serve(Sharing sharing) { sharing_ = sharing; }
    // The frame the last request returned.
    Frame* lastServed() const { return lastServed_; }
    // Frames the source keeps references to.
    int framesKept() const { return heldCount_; }
    int cacheHintCalls() const { return cacheHintCalls_; }

    // The parity and audio the slots answer with.
    static bool parity(int n) { return n % 3 == 1; }
    static uint8_t audioByte(int64_t start, size_t i) {
        return static_cast<uint8_t>((static_cast<uint64_t>(start) * 31 + i * 7) >> 1);
    }

private:
    SourceClip(const ClipInfo& info, FrameFactory& frames, const FrameShape& shape, const uint8_t* const* pictures,
               int pictureCount);
    ~SourceClip();
    static SourceClip& of(void* self) { return *reinterpret_cast<SourceClip*>(self); }

    static int __stdcall getVersion(void* self);
    static Frame** __stdcall getFrame(void* self, Frame** result, int n, void* env);
    static bool __stdcall getParity(void* self, int n);
    static void __stdcall getAudio(void* self, void* buf, int64_t start, int64_t count, void* env);
    static void __stdcall setCacheHints(void* self, int cachehints, int frameRange);
    static const ClipInfo* __stdcall getVideoInfo(void* self);
    static void* STANDIN_THISCALL destroy(void* self, unsigned flags);

    ClipObject self_;  // first: the object the filter sees
    ClipInfo info_;
    FrameFactory& frames_;
    FrameShape shape_;
    const uint8_t* const* pictures_;
    int pictureCount_;
    Sharing sharing_ = Sharing::Exclusive;
    Frame* lastServed_ = nullptr;
    int cacheHintCalls_ = 0;
    // What the source keeps of the frames it served shared, until it goes.
    static constexpr int kKeptCapacity = 1024;
    Frame* held_[kKeptCapacity] = {};
    FrameBuffer* locked_[kKeptCapacity] = {};
    int heldCount_ = 0;
    int lockedCount_ = 0;
    SpinLock keeping_;  // of the counts and lists above

    static const void* const kTable[kClipSlots];
};

}  // namespace standin
