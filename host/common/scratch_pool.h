#pragma once

#include "fixed_width.h"
#include "frame_view.h"
#include "platform_mutex.h"
#include "row_scratch.h"

namespace quillane {

// The scratch samples a frame of this layout needs: its detail outgrows
// 16 bits once the luma is deeper than 8.
constexpr size_t scratchSampleBytes(FrameLayout layout) {
    return layout == FrameLayout::Planar16 ? RowScratch::kDeepSampleBytes : sizeof(int16_t);
}

// Scratch for the frames one clip is asked for at once: hosts that run
// filters on several threads call one clip from all of them. Each set serves
// one frame at a time; a caller takes a free one, or waits for one when all
// are busy. A set is a few rows, so keeping several costs little.
class ScratchPool {
public:
    static constexpr unsigned kSets = 8;

    ScratchPool() = default;
    ScratchPool(const ScratchPool&) = delete;
    ScratchPool& operator=(const ScratchPool&) = delete;

    // False when any set cannot be made; the pool is then not to be used.
    // sampleBytes as RowScratch::create takes it: RowScratch::kDeepSampleBytes
    // for luma deeper than 8 bits.
    bool create(uint32_t width, size_t sampleBytes = sizeof(int16_t));

    // A set held until the lease goes.
    class Lease {
    public:
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease() { mutex_.unlock(); }
        RowScratch& scratch() const { return scratch_; }

    private:
        friend class ScratchPool;
        Lease(RowScratch& scratch, PlatformMutex& mutex) : scratch_(scratch), mutex_(mutex) {}
        RowScratch& scratch_;
        PlatformMutex& mutex_;
    };

    Lease acquire();

private:
    struct Set {
        RowScratch scratch;
        PlatformMutex inUse;
    };
    Set sets_[kSets];
    unsigned next_ = 0;  // where the next search starts, so waiters spread over the sets
};

}  // namespace quillane
