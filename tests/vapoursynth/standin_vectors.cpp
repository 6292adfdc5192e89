// Writes the stand-in's vectors (standin_vectors.h) to the file named by its argument.

#include "standin_vectors.h"

#include <cstdio>

#include "expected_luma.h"

int main(int argc, char** argv) {
    using namespace quillane::vstest;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 2;
    }
    const StandInVectors header;
    // The reference is run with the settings stored in the header, so the file's header and frames
    // always agree.
    const Settings settings{header.strength, header.threshold, header.type, header.debug};
    std::FILE* file = std::fopen(argv[1], "wb");
    // The header is written as raw bytes; its 40-byte layout is what the reader expects.
    bool written = file != nullptr && std::fwrite(&header, sizeof header, 1, file) == 1;
    // Each frame's width x height luma follows the header, and the loop stops at the first short
    // write.
    for (int n = 0; written && n < header.frames; ++n) {
        const std::vector<std::uint8_t> luma = expectedLuma(n, header.width, header.height, settings);
        written = std::fwrite(luma.data(), 1, luma.size(), file) == luma.size();
    }
    // Close is checked because buffered data may fail to reach the file only at close.
    if (file != nullptr && std::fclose(file) != 0) written = false;
    if (!written) std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return written ? 0 : 1;
}
