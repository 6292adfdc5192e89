#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct iovec;

namespace quillane::cli {

// Raised for a failure that ends the run: one line for stderr.
struct RunError {
    std::string message;
    bool quiet = false;    // the reader went away: exit without a message
    bool setting = false;  // a setting refused once the input was seen: a usage error
};

// Input read in order. A regular file is also mapped when it is opened, so
// bytes can be used where they lie (view), passed on or read in place,
// instead of being copied out of the page cache; read copies without
// touching the mapping. What a file gains after it was opened is read as
// from a stream.
class InputFile {
public:
    explicit InputFile(const std::string& path);  // "-" is standard input; throws RunError
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Reads up to `size` bytes, stopping early only at the end of input.
    // Returns how many were read; throws RunError on a read error.
    std::size_t read(void* data, std::size_t size);
    // The next `size` bytes where the mapping holds them, passed over as by
    // skip; null, passing over nothing, when they are not all in it (input
    // that is not a regular file, or a file that ends before them): read
    // them instead, as for no bytes at all. They stay valid as long as the
    // InputFile.
    const std::uint8_t* view(std::size_t size);
    // Copies `size` bytes from `at`, in what view gave, into `data`: the
    // kernel copies them from the page cache, so the mapping is not touched
    // and the copy is fresh in cache. Any thread may copy while another reads.
    void copy(const std::uint8_t* at, void* data, std::size_t size) const;
    // Runs use(), which reads bytes view() gave, up to `end`, where they
    // lie. Should the file no longer hold them all, by then or meanwhile
    // (use() is then cut short), the read fails as copy's does. use() must
    // hold nothing that needs destroying. Any thread may read while another
    // reads.
    template <class Use>
    void readInPlace(const std::uint8_t* end, Use& use) const {
        readInPlace(end, [](void* u) { (*static_cast<Use*>(u))(); }, &use);
    }
    // Done with what view showed before `end`: the pages before it leave the
    // process (they stay in the page cache) a few MiB at a time, so what the
    // output took from the mapping does not pile up. One thread at a time,
    // ends in order.
    void release(const std::uint8_t* end);
    // Passes over up to `size` bytes, by seeking where the input allows;
    // returns how many there were. Throws RunError on a read error.
    std::uint64_t skip(std::uint64_t size);
    // True when no byte is left; throws RunError on a read error.
    bool atEnd();
    // Appends bytes to `line` through the next '\n' or until `line` holds
    // `limit` bytes or the input ends; true when it ends with '\n'.
    bool readLine(std::string& line, std::size_t limit);
    // The size of a regular input file, or -1.
    long long regularFileSize() const { return regularSize_; }
    const std::string& name() const { return name_; }

private:
    [[noreturn]] void failRead() const;
    void readInPlace(const std::uint8_t* end, void (*use)(void*), void* context) const;
    void map();
    // The stream, placed where the mapping ends once reading passes it.
    std::FILE* stream();

    std::FILE* file_ = nullptr;
    bool owned_ = false;
    long long regularSize_ = -1;
    std::string name_;
    const std::uint8_t* mapped_ = nullptr;
    std::size_t mappedBytes_ = 0;
    std::size_t next_ = 0;      // the next byte to read, while it is in the mapping
    std::size_t released_ = 0;  // the pages before it are released
    bool streamPlaced_ = false;
};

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
