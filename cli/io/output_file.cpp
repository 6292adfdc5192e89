#include "output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "interrupts.h"
#include "message_text.h"

namespace quillane::cli {
namespace {

// Follows symbolic links to the name that holds, or will hold, the data, so
// that replacing it keeps the links. A dangling link gives its missing target.
std::string finalTarget(const std::string& path) {
    constexpr int kMaxLinks = 40;  // as the kernel allows
    std::filesystem::path name = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(name, error))) return name.string();
        const std::filesystem::path target = std::filesystem::read_symlink(name, error);
        if (error) throw RunError{describeFailure(path, "cannot follow the link", error.value())};
        name = name.parent_path() / target;  // an absolute target replaces the whole path
    }
    throw RunError{describeFailure(path, "cannot follow the link", ELOOP)};
}

}  // namespace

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
        if (fd_ < 0) throw RunError{describeFailure(path, "cannot open output", errno)};
        ownedFd_ = true;
        return;
    }
    if (exists && replacing == Replacing::Never)
        throw RunError{"output " + inQuotes(path) + " exists, and --no-clobber keeps it"};
    if (exists && replacing == Replacing::UnlessReadOnly && access(path.c_str(), W_OK) != 0)
        throw RunError{describeFailure(path, "will not replace output", errno) + " (--force replaces it all the same)"};
    renamed_ = finalTarget(path);
    std::string pattern = renamed_ + ".partial-XXXXXX";
    const InterruptsHeld held;  // registered before an interrupt can see the new file
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw RunError{describeFailure(path, "cannot create output beside", errno)};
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
    throw RunError{describeFailure(target_, what, error)};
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
