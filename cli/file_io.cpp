#include "file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>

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

InputFile::InputFile(const std::string& path) : name_(path == "-" ? "standard input" : path) {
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
        if (S_ISREG(st.st_mode)) regularSize_ = static_cast<long long>(st.st_size);
    }
}

InputFile::~InputFile() {
    if (owned_) std::fclose(file_);
}

void InputFile::failRead() const { throw RunError{"cannot read " + name_ + ": " + std::strerror(errno)}; }

std::size_t InputFile::read(void* data, std::size_t size) {
    const std::size_t got = std::fread(data, 1, size, file_);
    if (got < size && std::ferror(file_)) failRead();
    return got;
}

std::uint64_t InputFile::skip(std::uint64_t size) {
    if (regularSize_ >= 0) {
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
    // Only one thread reads at a time (the workers take turns under a lock),
    // so stdio's own per-character lock is not needed.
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

OutputFile::OutputFile(const std::string& path) : target_(path) {
    if (path == "-") {
        file_ = stdout;
        return;
    }
    struct stat st {};
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw RunError{"cannot write output " + inQuotes(path) + ": it is a directory"};
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or pipe: write straight to it.
        file_ = std::fopen(path.c_str(), "wb");
        if (file_ == nullptr) throw RunError{describe(path, "cannot open output", errno)};
        return;
    }
    renamed_ = finalTarget(path);
    std::string pattern = renamed_ + ".partial-XXXXXX";
    const InterruptsHeld held;  // registered before an interrupt can see the new file
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw RunError{describe(path, "cannot create output beside", errno)};
    if (exists) fchmod(fd, st.st_mode & 07777);
    else {
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        const int error = errno;
        close(fd);
        unlink(pattern.c_str());
        throw RunError{describe(path, "cannot open output", error)};
    }
    temporary_ = pattern;
    setPartialOutput(temporary_.c_str());
}

OutputFile::~OutputFile() {
    if (file_ != nullptr && file_ != stdout) std::fclose(file_);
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
    if (size != 0 && std::fwrite(data, 1, size, file_) != size) fail("cannot write output");
}

void OutputFile::commit() {
    if (std::fflush(file_) != 0) fail("cannot write output");
    if (file_ != stdout) {
        std::FILE* f = file_;
        file_ = nullptr;
        if (std::fclose(f) != 0) fail("cannot write output");
    }
    if (!temporary_.empty() && std::rename(temporary_.c_str(), renamed_.c_str()) != 0)
        fail("cannot move finished output into place as");
    committed_ = true;
    if (!temporary_.empty()) setPartialOutput(nullptr);
}

}  // namespace quillane::cli
