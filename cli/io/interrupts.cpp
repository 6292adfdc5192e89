#include "interrupts.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

namespace quillane::cli {
namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<const char*> partialOutput{nullptr};
static_assert(std::atomic<const char*>::is_always_lock_free, "read from a signal handler");
std::atomic<bool> progressLineShown{false};
static_assert(std::atomic<bool>::is_always_lock_free, "read from a signal handler");

// Whichever comes first, an interrupt or the completed output, takes it.
std::atomic<bool> undecided{true};
static_assert(std::atomic<bool>::is_always_lock_free, "read from a signal handler");

extern "C" void onInterrupt(int signal) {
    if (!undecided.exchange(false)) return;  // the output is complete: the run ends as a success
    if (const char* path = partialOutput.load()) unlink(path);
    if (progressLineShown.load()) {
        constexpr char kClearLine[] = "\r\033[K";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, kClearLine, sizeof kClearLine - 1);
    }
    // Raising again with the default action ends the process by this signal.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

sigset_t interruptSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kInterrupts) sigaddset(&set, s);
    return set;
}

}  // namespace

void installInterruptHandlers() {
    for (const int s : kInterrupts) {
        struct sigaction current {};
        if (sigaction(s, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = onInterrupt;
        action.sa_flags = 0;
        sigemptyset(&action.sa_mask);
        sigaction(s, &action, nullptr);
    }
}

void setPartialOutput(const char* path) { partialOutput.store(path); }

void setProgressLineShown(bool shown) { progressLineShown.store(shown); }

void claimCompletion() {
    if (undecided.exchange(false)) return;
    // An interrupt's handler is ending the process on another thread.
    for (;;) pause();
}

InterruptsHeld::InterruptsHeld() {
    const sigset_t set = interruptSet();
    pthread_sigmask(SIG_BLOCK, &set, &before_);
}

InterruptsHeld::~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace quillane::cli
