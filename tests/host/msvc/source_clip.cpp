/*
 * Implements the input clip as an object whose first member is the ClipObject the filter sees, so
 * every slot can cast its self pointer straight back to the SourceClip. kTable supplies the seven
 * slot functions in slot order. getFrame builds each frame from a recorded picture and, depending
 * on the sharing mode, keeps an extra frame reference or an extra buffer reference until
 * destruction, when they are given back. destroy runs the destructor and frees the memory when bit
 * 0 of flags is set.
 */
#include "source_clip.h"

#include "system.h"

namespace standin {

// Entries must stay in slot index order; a reordered table would answer one slot with another's
// function.
const void* const SourceClip::kTable[kClipSlots] = {
    reinterpret_cast<const void*>(&SourceClip::getVersion),    reinterpret_cast<const void*>(&SourceClip::getFrame),
    reinterpret_cast<const void*>(&SourceClip::getParity),     reinterpret_cast<const void*>(&SourceClip::getAudio),
    reinterpret_cast<const void*>(&SourceClip::setCacheHints), reinterpret_cast<const void*>(&SourceClip::getVideoInfo),
    reinterpret_cast<const void*>(&SourceClip::destroy),
};

SourceClip* SourceClip::create(const ClipInfo& info, FrameFactory& frames, const FrameShape& shape,
                               const uint8_t* const* pictures, int pictureCount) {
    return new SourceClip(info, frames, shape, pictures, pictureCount);
}

SourceClip::SourceClip(const ClipInfo& info, FrameFactory& frames, const FrameShape& shape,
                       const uint8_t* const* pictures, int pictureCount)
    : self_{kTable, 0}, info_(info), frames_(frames), shape_(shape), pictures_(pictures), pictureCount_(pictureCount) {}

SourceClip::~SourceClip() {
    for (int i = 0; i < heldCount_; ++i) release(held_[i]);
    // Buffers kept in LockedBuffer mode only had their count raised, so only the count is lowered
    // again.
    for (int i = 0; i < lockedCount_; ++i) __atomic_sub_fetch(&locked_[i]->refcount, 1, __ATOMIC_SEQ_CST);
}

int __stdcall SourceClip::getVersion(void*) { return 2; }

Frame** __stdcall SourceClip::getFrame(void* self, Frame** result, int n, void*) {
    SourceClip& clip = of(self);
    // Out-of-range frame numbers are clamped: with 3 pictures, n = -2 serves picture 0 and n = 7
    // serves picture 2.
    const int picture = n < 0 ? 0 : (n >= clip.pictureCount_ ? clip.pictureCount_ - 1 : n);
    Frame* frame = clip.frames_.make(clip.pictures_[picture], clip.shape_);
    addRef(frame);  // the caller's reference
    const SpinGuard guard(clip.keeping_);
    // When a list already holds 1024 entries, further frames are served with no extra reference,
    // as if exclusive.
    if (clip.sharing_ == Sharing::HeldByFrame && clip.heldCount_ < kKeptCapacity) {
        addRef(frame);
        clip.held_[clip.heldCount_++] = frame;
    } else if (clip.sharing_ == Sharing::LockedBuffer && clip.lockedCount_ < kKeptCapacity) {
        __atomic_add_fetch(&frame->vfb->refcount, 1, __ATOMIC_SEQ_CST);
        clip.locked_[clip.lockedCount_++] = frame->vfb;
    }
    // lastServed_ holds no reference of its own.
    clip.lastServed_ = frame;
    *result = frame;
    return result;
}

bool __stdcall SourceClip::getParity(void*, int n) { return parity(n); }

void __stdcall SourceClip::getAudio(void* self, void* buf, int64_t start, int64_t count, void*) {
    // Two bytes per sample per channel: 100 samples of 2 channels fill 400 bytes.
    const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(of(self).info_.nchannels) * 2;
    auto* out = static_cast<uint8_t*>(buf);
    for (size_t i = 0; i < bytes; ++i) out[i] = audioByte(start, i);
}

void __stdcall SourceClip::setCacheHints(void* self, int, int) { ++of(self).cacheHintCalls_; }

const ClipInfo* __stdcall SourceClip::getVideoInfo(void* self) { return &of(self).info_; }

void* STANDIN_THISCALL SourceClip::destroy(void* self, unsigned flags) {
    SourceClip* clip = &of(self);
    clip->~SourceClip();
    // Bit 0 of flags asks for the memory to be freed after destruction; self is returned either
    // way.
    if (flags & 1) operator delete(clip);
    return self;
}

}  // namespace standin
