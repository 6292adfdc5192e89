// Writes the test vectors of the stand-in host (tests/host/msvc/): for every
// shared frame case, the script arguments, and each frame's bytes before and
// after processFrame in this build. Layout: tests/host/msvc/test_vectors.h.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>

#include "expected_frame.h"
#include "plugin_cases.h"

namespace quillane::test {
namespace {

// Raw bytes of v in host byte order, with no length prefix or padding.
void int32(std::ostream& out, std::int32_t v) { out.write(reinterpret_cast<const char*>(&v), sizeof v); }

// A fixed field of size bytes: at most size - 1 bytes of s, then zeros, so the field ends in at
// least one NUL; a 70-character label in a 64-byte field keeps its first 63.
void text(std::ostream& out, const std::string& s, std::size_t size) {
    std::string padded(size, '\0');
    std::memcpy(padded.data(), s.data(), std::min(s.size(), size - 1));
    out.write(padded.data(), static_cast<std::streamsize>(size));
}

// pitch * height bytes from the first row, pitch padding included.
void bytes(std::ostream& out, const Yuy2Frame& frame) {
    out.write(reinterpret_cast<const char*>(frame.row(0)), static_cast<std::streamsize>(frame.pitch() * frame.height()));
}

void writeCase(std::ostream& out, const FrameCase& c) {
    SourceClip source(yuy2Info(c.width, c.height), c.layout);
    const Yuy2Frame first = source.picture(kCaseFrames[0]);
    text(out, c.label, 64);
    // Clip size first, then the served frame's width, height, pitch and misalignment, which differ
    // from the clip's when the case's layout sets them.
    for (const std::int32_t v : {c.width, c.height, static_cast<std::int32_t>(first.width()),
                                 static_cast<std::int32_t>(first.height()), static_cast<std::int32_t>(first.pitch()),
                                 static_cast<std::int32_t>(first.misalignment())})
        int32(out, v);
    int32(out, static_cast<std::int32_t>(c.named.size()));
    for (const auto& [name, value] : c.named) {
        text(out, name, 16);
        // Each argument writes a kind tag, 'i' or 'f', then both its AsInt reading and its AsFloat
        // reading narrowed to float.
        int32(out, value.IsInt() ? 'i' : 'f');
        int32(out, value.AsInt());
        const float f = static_cast<float>(value.AsFloat());
        out.write(reinterpret_cast<const char*>(&f), sizeof f);
    }
    int32(out, static_cast<std::int32_t>(std::size(kCaseFrames)));
    for (const int n : kCaseFrames) {
        int32(out, n);
        // For each frame: its number, the input bytes, then the expected output bytes.
        bytes(out, source.picture(n));
        bytes(out, expectedFrame(source, n, c.settings));
    }
}

}  // namespace
}  // namespace quillane::test

int main(int argc, char** argv) {
    using namespace quillane::test;
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    // An 8-byte tag, then the case count; frameCases() is read twice, so both reads must see the
    // same list.
    out.write("QLNVEC01", 8);
    int32(out, static_cast<std::int32_t>(frameCases().size()));
    for (const FrameCase& c : frameCases()) writeCase(out, c);
    // Closing flushes before the state is checked, so a failed final write still returns 1.
    out.close();
    if (!out) {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
