#include "input_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "message_text.h"

namespace quillane::cli {
namespace {

// Reads of a file's mapping where the bytes lie. Should the file shrink
// meanwhile, the kernel takes away the pages past its new end, and touching
// one raises SIGBUS, which would end the process without a word: a read of
// the mapping in place is guarded, and a SIGBUS from it cuts the read short.
// What is on the stack of the read is left without destructors.
thread_local sigjmp_buf* escape = nullptr;  // the guarded read under way in this thread, if any
thread_local const std::uint8_t* guardedBegin = nullptr;
thread_local const std::uint8_t* guardedEnd = nullptr;
struct sigaction busHandlerBefore;

void onBusError(int, siginfo_t* info, void*) {
    const auto* at = static_cast<const std::uint8_t*>(info->si_addr);
    if (escape != nullptr && at >= guardedBegin && at < guardedEnd) siglongjmp(*escape, 1);
    // Not a guarded read: the handler there was before takes the fault, which recurs on return.
    sigaction(SIGBUS, &busHandlerBefore, nullptr);
}

// Runs use(context) and returns true, or false when a SIGBUS from a read
// of [begin, end) in this thread cut it short.
bool readGuarded(const std::uint8_t* begin, const std::uint8_t* end, void (*use)(void*), void* context) {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        // Not held off once handled: the jump leaves the handler without restoring the mask.
        action.sa_flags = SA_SIGINFO | SA_NODEFER;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &busHandlerBefore);
    });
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

}  // namespace

InputFile::InputFile(const std::string& path) : name_(path == "-" ? kStandardInputName : path) {
    if (path == "-") {
        file_ = stdin;
    } else {
        file_ = std::fopen(path.c_str(), "rb");
        if (file_ == nullptr) throw RunError{describeFailure(path, "cannot open input", errno)};
        owned_ = true;
    }
    struct stat st {};
    if (fstat(fileno(file_), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            if (owned_) std::fclose(file_);
            throw RunError{"cannot read input " + inQuotes(path) + ": it is a directory"};
        }
        if (S_ISREG(st.st_mode)) regularSize_ = static_cast<long long>(st.st_size);
    }
    // Without a mapping every byte is read through the stream.
    if (regularSize_ <= 0 || static_cast<unsigned long long>(regularSize_) > SIZE_MAX / 2) return;
    const auto bytes = static_cast<std::size_t>(regularSize_);
    void* at = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fileno(file_), 0);
    if (at == MAP_FAILED) return;
    madvise(at, bytes, MADV_SEQUENTIAL);
    mapped_ = static_cast<const std::uint8_t*>(at);
    mappedBytes_ = bytes;
}

InputFile::~InputFile() {
    if (mapped_ != nullptr) munmap(const_cast<std::uint8_t*>(mapped_), mappedBytes_);
    if (owned_) std::fclose(file_);
}

void InputFile::failRead() const { throw RunError{"cannot read " + name_ + ": " + std::strerror(errno)}; }

std::size_t InputFile::read(void* data, std::size_t size) {
    // A request larger than the stream's buffer is read straight into `data`.
    const std::size_t got = std::fread(data, 1, size, file_);
    if (got < size && std::ferror(file_)) failRead();
    return got;
}

const std::uint8_t* InputFile::view(std::size_t size) {
    // Nothing is shown of nothing: reading it says where the input ends.
    if (mapped_ == nullptr || size == 0) return nullptr;
    const off_t here = ftello(file_);
    if (here < 0 || static_cast<std::size_t>(here) > mappedBytes_ || size > mappedBytes_ - static_cast<std::size_t>(here))
        return nullptr;
    if (fseeko(file_, here + static_cast<off_t>(size), SEEK_SET) != 0) failRead();
    return mapped_ + here;
}

// A page past the file's new end faults while use() reads it; the page
// that holds the new end reads as zeros past it, which only the size shows.
void InputFile::readInPlace(const std::uint8_t* end, void (*use)(void*), void* context) const {
    struct stat st {};
    if (readGuarded(mapped_, mapped_ + mappedBytes_, use, context) && fstat(fileno(file_), &st) == 0 &&
        st.st_size >= end - mapped_)
        return;
    errno = EIO;  // the file shrank since it was mapped
    failRead();
}

// Pages leave in whole 2 MiB extents of the address space, two at least: a
// release that ends within a huge page of the page cache splits its mapping,
// and every release makes the processors of the other workers flush their
// TLBs. Per batch, those cost two threads 3-8 % of their speed.
void InputFile::release(const std::uint8_t* end) {
    constexpr std::uintptr_t kExtent = std::uintptr_t{2} << 20;
    const auto base = reinterpret_cast<std::uintptr_t>(mapped_);
    const std::uintptr_t top = (base + static_cast<std::size_t>(end - mapped_)) / kExtent * kExtent;
    if (top < base + released_ + 2 * kExtent) return;
    madvise(const_cast<std::uint8_t*>(mapped_) + released_, top - base - released_, MADV_DONTNEED);
    released_ = top - base;
}

std::uint64_t InputFile::skip(std::uint64_t size) {
    if (regularSize_ >= 0) {
        // Reading goes on from where the stream stands: standard input may have been read from before.
        const off_t here = ftello(file_);
        if (here >= 0) {
            const std::uint64_t left = static_cast<std::uint64_t>(regularSize_) - std::min<std::uint64_t>(regularSize_, here);
            const std::uint64_t step = std::min(size, left);
            if (fseeko(file_, here + static_cast<off_t>(step), SEEK_SET) != 0) failRead();
            return step;
        }
    }
    char scratch[65536];
    std::uint64_t skipped = 0;
    while (skipped < size) {
        const std::size_t got = read(scratch, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof scratch, size - skipped)));
        skipped += got;
        if (got == 0) break;
    }
    return skipped;
}

bool InputFile::atEnd() {
    const int c = std::getc(file_);
    if (c == EOF) {
        if (std::ferror(file_)) failRead();
        return true;
    }
    std::ungetc(c, file_);
    return false;
}

bool InputFile::readLine(std::string& line, std::size_t limit) {
    // One thread reads at a time, so stdio's own per-character lock is not needed.
    while (line.size() < limit) {
        const int c = getc_unlocked(file_);
        if (c == EOF) {
            if (std::ferror(file_)) failRead();
            return false;
        }
        line.push_back(static_cast<char>(c));
        if (c == '\n') return true;
    }
    return false;
}

}  // namespace quillane::cli
