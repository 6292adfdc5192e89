#include "file_io.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "guarded_reads.h"
#include "interrupts.h"
#include "message_text.h"

namespace quillane::cli {
namespace {

std::string describe(const std::string& path, const char* what, int error) {
    return std::string(what) + " " + (path == "-" ? std::string("standard stream") : inQuotes(path)) + ": " +
           std::strerror(error);
}

// Follows symbolic links to the name that holds, or will hold, the data, so
// that replacing it keeps the links. A dangling link gives its missing target.
std::string finalTarget(const std::string& path) {
    constexpr int kMaxLinks = 40;  // as the kernel allows
    std::filesystem::path name = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(name, error))) return name.string();
        const std::filesystem::path target = std::filesystem::read_symlink(name, error);
        if (error) throw RunError{describe(path, "cannot follow the link", error.value())};
        name = name.parent_path() / target;  // an absolute target replaces the whole path
    }
    throw RunError{describe(path, "cannot follow the link", ELOOP)};
}

}  // namespace

InputFile::InputFile(const std::string& path) : name_(path == "-" ? kStandardInputName : path) {
    if (path == "-") {
        file_ = stdin;
    } else {
        file_ = std::fopen(path.c_str(), "rb");
        if (file_ == nullptr) throw RunError{describe(path, "cannot open input", errno)};
        owned_ = true;
    }
    struct stat st {};
    if (fstat(fileno(file_), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            if (owned_) std::fclose(file_);
            throw RunError{"cannot read input " + inQuotes(path) + ": it is a directory"};
        }
        if (S_ISREG(st.st_mode)) {
            regularSize_ = static_cast<long long>(st.st_size);
            map();
        }
    }
}

// Reading goes on from where the stream stands (standard input may have been
// read from before); without a mapping everything is read through the stream.
void InputFile::map() {
    const off_t here = ftello(file_);
    if (regularSize_ <= 0 || here < 0 || static_cast<unsigned long long>(regularSize_) > SIZE_MAX / 2 ||
        here >= regularSize_)
        return;
    const auto bytes = static_cast<std::size_t>(regularSize_);
    void* at = mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fileno(file_), 0);
    if (at == MAP_FAILED) return;
    madvise(at, bytes, MADV_SEQUENTIAL);
    mapped_ = static_cast<const std::uint8_t*>(at);
    mappedBytes_ = bytes;
    next_ = static_cast<std::size_t>(here);
}

InputFile::~InputFile() {
    if (mapped_ != nullptr) munmap(const_cast<std::uint8_t*>(mapped_), mappedBytes_);
    if (owned_) std::fclose(file_);
}

void InputFile::failRead() const { throw RunError{"cannot read " + name_ + ": " + std::strerror(errno)}; }

std::FILE* InputFile::stream() {
    if (mapped_ != nullptr && !streamPlaced_) {
        if (fseeko(file_, static_cast<off_t>(mappedBytes_), SEEK_SET) != 0) failRead();
        streamPlaced_ = true;
    }
    return file_;
}

void InputFile::copy(const std::uint8_t* at, void* data, std::size_t size) const {
    const auto offset = static_cast<off_t>(at - mapped_);
    for (std::size_t done = 0; done < size;) {
        const ssize_t got = pread(fileno(file_), static_cast<char*>(data) + done, size - done,
                                  offset + static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;  // the file shrank since it was mapped
            failRead();
        }
        done += static_cast<std::size_t>(got);
    }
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

std::size_t InputFile::read(void* data, std::size_t size) {
    const std::size_t inMap = std::min(size, mappedBytes_ - next_);
    if (inMap > 0) copy(view(inMap), data, inMap);
    if (inMap == size) return size;
    const std::size_t got = std::fread(static_cast<char*>(data) + inMap, 1, size - inMap, stream());
    if (got < size - inMap && std::ferror(file_)) failRead();
    return inMap + got;
}

const std::uint8_t* InputFile::view(std::size_t size) {
    // Nothing is shown of nothing: reading it says where the input ends.
    if (size == 0 || size > mappedBytes_ - next_) return nullptr;
    const std::uint8_t* at = mapped_ + next_;
    next_ += size;
    return at;
}

std::uint64_t InputFile::skip(std::uint64_t size) {
    const std::uint64_t inMap = std::min<std::uint64_t>(size, mappedBytes_ - next_);
    next_ += static_cast<std::size_t>(inMap);
    size -= inMap;
    if (size == 0) return inMap;
    std::FILE* in = stream();
    if (regularSize_ >= 0) {
        const off_t here = ftello(in);
        if (here >= 0) {
            const std::uint64_t left = static_cast<std::uint64_t>(regularSize_) - std::min<std::uint64_t>(regularSize_, here);
            const std::uint64_t step = std::min(size, left);
            if (fseeko(in, here + static_cast<off_t>(step), SEEK_SET) != 0) failRead();
            return inMap + step;
        }
    }
    char scratch[65536];
    std::uint64_t skipped = 0;
    while (skipped < size) {
        const std::size_t got = read(scratch, static_cast<std::size_t>(std::min<std::uint64_t>(sizeof scratch, size - skipped)));
        skipped += got;
        if (got == 0) break;
    }
    return inMap + skipped;
}

bool InputFile::atEnd() {
    if (next_ < mappedBytes_) return false;
    std::FILE* in = stream();
    const int c = std::getc(in);
    if (c == EOF) {
        if (std::ferror(in)) failRead();
        return true;
    }
    std::ungetc(c, in);
    return false;
}

bool InputFile::readLine(std::string& line, std::size_t limit) {
    // Copied rather than read in the mapping: only the kernel touches mapped
    // pages, so a file cut short under the command fails a call instead of
    // faulting the process.
    while (line.size() < limit && next_ < mappedBytes_) {
        char chunk[64];
        const std::size_t size = std::min({sizeof chunk, limit - line.size(), mappedBytes_ - next_});
        copy(mapped_ + next_, chunk, size);
        const void* newline = std::memchr(chunk, '\n', size);
        const std::size_t taken = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - chunk) + 1 : size;
        line.append(chunk, taken);
        next_ += taken;
        if (newline) return true;
    }
    // Only one thread reads at a time (the workers take turns under a lock),
    // so stdio's own per-character lock is not needed.
    std::FILE* in = line.size() < limit ? stream() : nullptr;
    while (line.size() < limit) {
        const int c = getc_unlocked(in);
        if (c == EOF) {
            if (std::ferror(in)) failRead();
            return false;
        }
        line.push_back(static_cast<char>(c));
        if (c == '\n') return true;
    }
    return false;
}

OutputFile::OutputFile(const std::string& path, Replacing replacing)
    : target_(path), keepExisting_(replacing == Replacing::Never) {
    if (path == "-") {
        fd_ = STDOUT_FILENO;
        return;
    }
    struct stat st {};
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw RunError{"cannot write output " + inQuotes(path) + ": it is a directory"};
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or pipe: write straight to it.
        fd_ = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd_ < 0) throw RunError{describe(path, "cannot open output", errno)};
        ownedFd_ = true;
        return;
    }
    if (exists && replacing == Replacing::Never)
        throw RunError{"output " + inQuotes(path) + " exists, and --no-clobber keeps it"};
    if (exists && replacing == Replacing::UnlessReadOnly && access(path.c_str(), W_OK) != 0)
        throw RunError{describe(path, "will not replace output", errno) + " (--force replaces it all the same)"};
    renamed_ = finalTarget(path);
    std::string pattern = renamed_ + ".partial-XXXXXX";
    const InterruptsHeld held;  // registered before an interrupt can see the new file
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw RunError{describe(path, "cannot create output beside", errno)};
    if (exists) {
        // As the file it replaces: the owner only where the user may give it away (root).
        [[maybe_unused]] const int owned = fchown(fd, st.st_uid, st.st_gid);
        fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    fd_ = fd;
    ownedFd_ = true;
    temporary_ = pattern;
    setPartialOutput(temporary_.c_str());
}

OutputFile::~OutputFile() {
    if (ownedFd_ && fd_ >= 0) close(fd_);
    if (!temporary_.empty()) {
        setPartialOutput(nullptr);
        if (!committed_) unlink(temporary_.c_str());
    }
}

void OutputFile::fail(const char* what) {
    const int error = errno;
    if (error == EPIPE) throw RunError{"", true};
    throw RunError{describe(target_, what, error)};
}

void OutputFile::write(const void* data, std::size_t size) {
    iovec piece{const_cast<void*>(data), size};
    write(&piece, 1);
}

void OutputFile::write(iovec* pieces, std::size_t count) {
    std::size_t first = 0;
    while (first < count && pieces[first].iov_len == 0) ++first;
    while (first < count) {
        const int batch = static_cast<int>(std::min<std::size_t>(count - first, IOV_MAX));
        const ssize_t wrote = writev(fd_, pieces + first, batch);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            if (wrote == 0) errno = EIO;  // nothing taken of a piece that is not empty
            fail("cannot write output");
        }
        // Pass over what went out; a piece written in part goes on from where it stopped.
        auto done = static_cast<std::size_t>(wrote);
        while (first < count && done >= pieces[first].iov_len) done -= pieces[first++].iov_len;
        if (first < count) {
            pieces[first].iov_base = static_cast<char*>(pieces[first].iov_base) + done;
            pieces[first].iov_len -= done;
        }
    }
}

void OutputFile::commit() {
    if (ownedFd_) {
        const int fd = fd_;
        fd_ = -1;
        ownedFd_ = false;
        if (close(fd) != 0) fail("cannot write output");
    }
    if (temporary_.empty()) {
        committed_ = true;
        return;
    }
    claimCompletion();
    if (keepExisting_) {
        // A link fails where a name appeared meanwhile, which rename would replace.
        if (link(temporary_.c_str(), renamed_.c_str()) != 0) {
            const int error = errno;
            if (error == EEXIST) throw RunError{"output " + inQuotes(target_) + " appeared meanwhile, and --no-clobber keeps it"};
            errno = error;
            fail("cannot move finished output into place as");
        }
        unlink(temporary_.c_str());
    } else if (std::rename(temporary_.c_str(), renamed_.c_str()) != 0) {
        fail("cannot move finished output into place as");
    }
    committed_ = true;
    setPartialOutput(nullptr);
}

}  // namespace quillane::cli
