// Arbitrary bytes as y4m or raw YUY2 input: every frame the reader accepts
// is cleaned, and every refusal is one non-empty printable line.

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "input_file.h"
#include "frame_cleaner.h"
#include "frame_reader.h"

using namespace quillane;
using namespace quillane::cli;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose raw input and its geometry, or for y4m how
    // many frames to pass over first; the rest is the stream.
    std::optional<RawGeometry> raw;
    if (data[0] & 1) raw = RawGeometry{static_cast<std::uint32_t>(data[0] >> 1), static_cast<std::uint32_t>(data[1] % 24)};
    const std::uint64_t start = raw ? 0 : data[1] % 4;
    const int fd = memfd_create("input", 0);
    if (fd < 0) std::abort();
    if (write(fd, data + 2, size - 2) != static_cast<ssize_t>(size - 2)) std::abort();
    lseek(fd, 0, SEEK_SET);
    try {
        InputFile input("/proc/self/fd/" + std::to_string(fd));
        FrameReader reader(input, raw);
        if (start > 0) reader.restrictTo(start, 2);
        FrameCleaner cleaner(reader.format(), FilterSettings{}, rowFunctionsFor(bestIsa()));
        Frame frame;
        while (reader.read(frame)) {
            if (frame.bytes.size() != reader.format().frameBytes) std::abort();
            cleaner.clean(frame.bytes.data());
        }
    } catch (const RunError& e) {
        // One line, and no byte of the input echoed raw: control characters would reach the terminal.
        if (e.message.empty()) std::abort();
        for (const unsigned char c : e.message)
            if (c < 0x20 || c == 0x7f) std::abort();
    }
    close(fd);
    return 0;
}
