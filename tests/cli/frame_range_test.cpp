/*
 * Cleans a clip in chunks selected with --frames start:count. The chunks, joined after dropping
 * every header but the first, must match the clip cleaned in one run byte for byte. This is
 * checked for a tagged y4m clip and for a raw YUY2 clip, each read from a file and through a pipe.
 * A range reaching past the last of the 23 frames must stop there.
 */
#include <gtest/gtest.h>

#include <random>

#include "command_runner.h"

namespace quillane::test {
namespace {

using FrameRange = CommandTest;

// 23 frames of 21x6 4:2:0 (192 bytes) behind FRAME lines of different lengths, some ending in CR.
std::string taggedClip() {
    std::mt19937 rng(5);
    std::string s = "YUV4MPEG2 W21 H6 F30000:1001 C420 XNOTE=chunks\n";
    // These are FRAME lines with tags, a CR before the newline, and a trailing space, used in turn
    // by f % 4.
    const char* lines[] = {"FRAME\n", "FRAME Ib XSCENE=12345\n", "FRAME\r\n", "FRAME XA=1 \n"};
    for (int f = 0; f < 23; ++f) {
        s += lines[f % 4];
        for (int i = 0; i < 192; ++i) s.push_back(static_cast<char>(rng()));
    }
    return s;
}

struct Clip {
    const char* name;
    const char* options;
    // The size of the stream header: the first line for y4m, and 0 for raw input, which has none.
    std::size_t headerBytes;
};

// Chunks cleaned on their own, joined with every header but the first dropped,
// are the clip cleaned whole: from a file (seeking) and from a pipe (reading past).
TEST_F(FrameRange, ChunksJoinedAreTheWholeClipByteForByte) {
    write("clip.y4m", taggedClip());
    ASSERT_EQ(run("make_sample 40x10 23 clip.yuy2").status, 0);
    const Clip clips[] = {
        {"clip.y4m", "", read("clip.y4m").find('\n') + 1},
        {"clip.yuy2", "--raw 40x10 ", 0},
    };
    for (const Clip& clip : clips) {
        for (const bool piped : {false, true}) {
            SCOPED_TRACE(std::string(clip.name) + (piped ? " through a pipe" : ""));
            const std::string input = piped ? "-" : clip.name;
            // Piped runs read through cat, so the input cannot seek and the frames before the
            // start are read past.
            const std::string prefix = piped ? "cat " + std::string(clip.name) + " | " : "";
            ASSERT_EQ(run(std::string("quillane --quiet ") + clip.options + clip.name + " whole.out").status, 0);
            const std::string whole = read("whole.out");
            const std::string header = whole.substr(0, clip.headerBytes);
            EXPECT_EQ(header, read(clip.name).substr(0, clip.headerBytes));
            std::string joined;
            // Starts are 0, 5, 10, 15 and 20 with a count of 5 each, so the last chunk holds only
            // frames 20 to 22.
            for (int start = 0; start < 23; start += 5) {
                const std::string range = std::to_string(start) + ":5";
                ASSERT_EQ(run(prefix + "quillane --quiet --threads 2 --frames " + range + " " + clip.options + input +
                              " chunk.out").status, 0) << range;
                const std::string chunk = read("chunk.out");
                ASSERT_EQ(chunk.substr(0, clip.headerBytes), header) << range;
                // Only the first chunk keeps its header, so the joined bytes form a single stream.
                joined += start == 0 ? chunk : chunk.substr(clip.headerBytes);
            }
            EXPECT_EQ(joined, whole);
            // This guards against an output so short that matching chunks would prove little.
            EXPECT_GT(whole.size(), read(clip.name).size() / 2);
        }
    }
}

TEST_F(FrameRange, LastChunkStopsAtTheEndOfTheClip) {
    write("clip.y4m", taggedClip());
    // "20:5" asks for frames past 22 and "20:" runs to the end; both must clean 3 frames.
    for (const char* range : {"20:5", "20:"}) {
        SCOPED_TRACE(range);
        const CommandResult r = run(std::string("quillane --stats --frames ") + range + " clip.y4m chunk.y4m");
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err.rfind("quillane: 3 frames in ", 0), 0u) << r.err;
    }
    // From a start to the end is the tail of the whole clip cleaned.
    ASSERT_EQ(run("quillane --quiet clip.y4m whole.y4m").status, 0);
    ASSERT_EQ(run("quillane --quiet --frames 0:20 clip.y4m head.y4m").status, 0);
    ASSERT_EQ(run("quillane --quiet --frames 20: clip.y4m tail.y4m").status, 0);
    const std::size_t header = read("clip.y4m").find('\n') + 1;
    // The tail's header is dropped so that head and tail join into one stream.
    EXPECT_EQ(read("head.y4m") + read("tail.y4m").substr(header), read("whole.y4m"));
}

}  // namespace
}  // namespace quillane::test
