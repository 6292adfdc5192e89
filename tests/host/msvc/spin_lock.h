#pragma once

// A lock for the stand-in host's own short critical sections, which threads
// of the plugin may enter at once (frames made, frames served, allocations
// counted); no system call, so it works inside the plugin's calls to us.
namespace standin {

class SpinLock {
public:
    void lock() {
        while (__atomic_exchange_n(&busy_, 1, __ATOMIC_ACQUIRE) != 0) {
        }
    }
    void unlock() { __atomic_store_n(&busy_, 0, __ATOMIC_RELEASE); }

private:
    int busy_ = 0;
};

class SpinGuard {
public:
    explicit SpinGuard(SpinLock& lock) : lock_(lock) { lock_.lock(); }
    ~SpinGuard() { lock_.unlock(); }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;

private:
    SpinLock& lock_;
};

}  // namespace standin
