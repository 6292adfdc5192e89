#include "guarded_reads.h"

#include <atomic>
#include <csetjmp>
#include <csignal>
#include <mutex>

namespace quillane::cli {
namespace {

// The guarded read under way in this thread, if any.
thread_local sigjmp_buf* escape = nullptr;
thread_local const std::uint8_t* guardedBegin = nullptr;
thread_local const std::uint8_t* guardedEnd = nullptr;

struct sigaction before;

void onBusError(int, siginfo_t* info, void*) {
    const auto* at = static_cast<const std::uint8_t*>(info->si_addr);
    if (escape != nullptr && at >= guardedBegin && at < guardedEnd) siglongjmp(*escape, 1);
    // Not a guarded read: the handler there was before takes the fault, which recurs on return.
    sigaction(SIGBUS, &before, nullptr);
}

void installHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        // Not held off once handled: the jump leaves the handler without restoring the mask.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &before);
    });
}

}  // namespace

bool readGuarded(const std::uint8_t* begin, const std::uint8_t* end, void (*use)(void*), void* context) {
    installHandler();
    struct Unguard {
        ~Unguard() { escape = nullptr; }  // also when use() throws
    } unguard;
    sigjmp_buf here;
    if (sigsetjmp(here, 0) != 0) return false;
    guardedBegin = begin;
    guardedEnd = end;
    escape = &here;
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the handler sees the guard set
    use(context);
    return true;
}

}  // namespace quillane::cli
