#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "run_error.h"

namespace quillane::cli {

// Input read in order, through one buffered stream whatever it is: bytes go
// straight from the kernel into the caller's memory in large reads, lines
// come from the stream's buffer, and a regular file is passed over by
// seeking. A regular file is also mapped when it is opened, so a picture can
// be used where it lies (view) instead of being copied out of the page cache.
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
    // that is not a regular file, or bytes the file gained after it was
    // opened): read them instead. They stay valid as long as the InputFile.
    const std::uint8_t* view(std::size_t size);
    // Runs use(), which reads bytes view() gave, up to `end`, where they
    // lie. Should the file no longer hold them all, by then or meanwhile
    // (use() is then cut short), the read fails with a RunError. use() must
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

    std::FILE* file_ = nullptr;
    bool owned_ = false;
    long long regularSize_ = -1;
    std::string name_;
    const std::uint8_t* mapped_ = nullptr;
    std::size_t mappedBytes_ = 0;
    std::size_t released_ = 0;  // the pages before it are released
};

}  // namespace quillane::cli
