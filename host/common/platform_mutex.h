#pragma once

#include "fixed_width.h"

namespace quillane {

// The system's own lock, usable without a C++ library (the DLL links none).
class PlatformMutex {
public:
    PlatformMutex();
    ~PlatformMutex();
    PlatformMutex(const PlatformMutex&) = delete;
    PlatformMutex& operator=(const PlatformMutex&) = delete;

    void lock();
    // False, without waiting, when another thread holds the lock.
    bool tryLock();
    void unlock();

private:
    // Room for the system's lock object (a critical section or a pthread mutex).
    alignas(8) unsigned char storage_[64];
};

}  // namespace quillane
