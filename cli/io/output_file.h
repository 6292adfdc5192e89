#pragma once

#include <cstddef>
#include <string>

#include "run_error.h"

struct iovec;

namespace quillane::cli {

// What may become of an existing regular output file.
enum class Replacing {
    UnlessReadOnly,  // replaced, unless the user may not write it (as cp)
    Never,           // --no-clobber
    Always,          // --force: read-only too
};

// Output that appears under its name only when complete: a regular file is
// written beside the target and renamed into place by commit(); destroying
// an uncommitted output, or an interrupt, removes the partial file. A
// replaced file's permissions (and its owner, where the user may give it)
// carry over. A symbolic link is written through: the file it leads to is
// replaced and the link stays.
class OutputFile {
public:
    // "-" is standard output; throws RunError, also for a file `replacing` keeps.
    explicit OutputFile(const std::string& path, Replacing replacing = Replacing::UnlessReadOnly);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(const void* data, std::size_t size);      // throws RunError
    // In order, as few writes as it takes; the pieces are used up (advanced
    // past what went out). Throws RunError.
    void write(iovec* pieces, std::size_t count);
    void commit();                                       // throws RunError

private:
    [[noreturn]] void fail(const char* what);

    int fd_ = -1;
    bool ownedFd_ = false;
    std::string target_;    // as given, for messages
    std::string renamed_;   // the name the finished file takes, past any links
    std::string temporary_;
    bool keepExisting_ = false;  // a file that appears meanwhile is not replaced either
    bool committed_ = false;
};

}  // namespace quillane::cli
