/*
 * Makes every set of the pool and leases one per frame.
 */
#include "scratch_pool.h"

namespace quillane {

bool ScratchPool::create(uint32_t width, size_t sampleBytes) {
    for (Set& set : sets_)
        if (!set.scratch.create(width, sampleBytes)) return false;
    return true;
}

ScratchPool::Lease ScratchPool::acquire() {
    // Relaxed is enough: the counter only spreads starting points, and each set's lock guards its
    // scratch.
    const unsigned start = __atomic_fetch_add(&next_, 1u, __ATOMIC_RELAXED);
    for (unsigned i = 0; i < kSets; ++i) {
        Set& set = sets_[(start + i) % kSets];
        if (set.inUse.tryLock()) return Lease(set.scratch, set.inUse);
    }
    // All sets are busy, so wait on the set the search began with.
    Set& set = sets_[start % kSets];
    set.inUse.lock();
    return Lease(set.scratch, set.inUse);
}

}  // namespace quillane
