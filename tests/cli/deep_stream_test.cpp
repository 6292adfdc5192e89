// YUV4MPEG2 streams of 9- to 16-bit samples, as ffmpeg writes them under
// -strict -1: the header's colour spaces, and the command on such streams
// against the deep reference, with header, FRAME lines and chroma passed
// through and --frames chunks that join to the whole clip.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "command_runner.h"
#include "deep_reference.h"
#include "run_error.h"
#include "y4m_header.h"

namespace quillane::test {
namespace {

// chromaSamples counts both chroma planes: a 5x3 frame in 4:2:0 rounds up to 3x2 per plane, 2*3*2
// = 12; 4:2:2 gives 3x3 per plane, 18; 4:4:4 two full planes, 30; mono has none.
struct DeepHeader {
    const char* colourSpace;
    std::uint32_t bitDepth;
    std::size_t chromaSamples;  // of a 5x3 frame
};

// 5x3 shows the rounding up of odd chroma sizes; every sample takes two bytes.
const DeepHeader kDeepHeaders[] = {
    {"C420p9", 9, 2 * 3 * 2},   {"C420p10", 10, 2 * 3 * 2}, {"C422p10", 10, 2 * 3 * 3}, {"C444p10", 10, 2 * 15},
    {"C420p12", 12, 2 * 3 * 2}, {"C422p12", 12, 2 * 3 * 3}, {"C444p12", 12, 2 * 15},    {"C420p14", 14, 2 * 3 * 2},
    {"C420p16", 16, 2 * 3 * 2}, {"C422p16", 16, 2 * 3 * 3}, {"C444p16", 16, 2 * 15},    {"Cmono9", 9, 0},
    {"Cmono10", 10, 0},         {"Cmono12", 12, 0},         {"Cmono16", 16, 0},
};

// Every deep colour space reads as Planar16 with its depth, and only the 15 luma samples, 30
// bytes, count as cleaned.
TEST(DeepY4mHeader, AcceptsTheDeepColourSpacesWithTheirDepth) {
    for (const DeepHeader& h : kDeepHeaders) {
        const std::string line = std::string("YUV4MPEG2 W5 H3 F25:1 Ip A1:1 ") + h.colourSpace + " XYSCSS=X\n";
        SCOPED_TRACE(line);
        const cli::StreamFormat f = cli::parseY4mHeader(line);
        EXPECT_EQ(f.bitDepth, h.bitDepth);
        EXPECT_EQ(f.layout, cli::LumaLayout::Planar16);
        // For C420p10: 2 * (15 + 12) = 54 bytes per frame.
        EXPECT_EQ(f.frameBytes, 2 * (15 + h.chromaSamples));
        EXPECT_EQ(cli::cleanedBytes(f), 30u);
        // The header is kept verbatim, X tags included.
        EXPECT_EQ(f.header, line);
    }
}

// Each refused tag throws RunError whose message names the remedy.
TEST(DeepY4mHeader, RefusesWhatIsStillNotTakenWithItsRemedy) {
    const std::pair<const char*, const char*> refused[] = {
        {"C444alpha", "carries an alpha plane, which is not supported: drop the alpha with -pix_fmt yuv444p"},
        {"C444pf", "holds floating-point samples, which are not supported: convert with -pix_fmt yuv444p16le"},
        {"C420p18", "does not have 8 to 16 bits per sample, which the command takes: convert with -pix_fmt yuv420p16le"},
        {"Cmono123", "does not have 8 to 16 bits"},
        {"C420p", "unknown colour space C420p; the colour spaces are"},
        {"C411p10", "unknown colour space C411p10"},
    };
    for (const auto& [tag, message] : refused) {
        SCOPED_TRACE(tag);
        try {
            cli::parseY4mHeader(std::string("YUV4MPEG2 W4 H2 ") + tag + "\n");
            // Reached only when parsing did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const cli::RunError& e) {
            EXPECT_NE(e.message.find(message), std::string::npos) << e.message;
        }
    }
}

// A clip of `frames` frames: random samples of `depth` bits, FRAME lines with tags.
struct DeepClip {
    // headerBytes covers the stream header line only; frameBytes excludes the FRAME line.
    std::string bytes;
    std::size_t headerBytes = 0, lumaBytes = 0, frameBytes = 0;
};

DeepClip deepClip(const char* colourSpace, std::uint32_t depth, std::uint32_t width, std::uint32_t height,
                  std::size_t chromaSamples, int frames, std::uint32_t seed) {
    std::mt19937 rng(seed);
    DeepClip clip;
    clip.bytes = "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F25:1 Ip A1:1 " +
                 colourSpace + " XCOLORRANGE=LIMITED\n";
    clip.headerBytes = clip.bytes.size();
    clip.lumaBytes = std::size_t{2} * width * height;
    // Two bytes per chroma sample follow the luma.
    clip.frameBytes = clip.lumaBytes + 2 * chromaSamples;
    // Frames cycle through a bare, a tagged and a CRLF FRAME line.
    const char* lines[] = {"FRAME\n", "FRAME Ib XSCENE=1\n", "FRAME\r\n"};
    for (int f = 0; f < frames; ++f) {
        clip.bytes += lines[f % 3];
        for (std::size_t i = 0; i < clip.frameBytes / 2; ++i) {
            // Masking keeps each sample within the depth: at depth 10 the mask is 0x3FF.
            const unsigned v = rng() & ((1u << depth) - 1);
            // Low byte first, then the high byte.
            clip.bytes.push_back(static_cast<char>(v & 0xFF));
            clip.bytes.push_back(static_cast<char>(v >> 8));
        }
    }
    return clip;
}

using DeepCommand = CommandTest;

// The expected output is the input with only each frame's luma run through
// deep_reference::filterPlane16; header, FRAME lines and chroma stay as written.
TEST_F(DeepCommand, LumaIsTheReferenceAndEverythingElsePassesThrough) {
    struct Case {
        const char* colourSpace;
        std::uint32_t depth;
        int strength, type, debug;
        double threshold;
    };
    const Case cases[] = {
        {"C420p10", 10, 11, 0, 0, 1.0}, {"C422p12", 12, 32, 1, 0, 2.5}, {"C444p16", 16, 128, 2, 0, 0.0},
        {"Cmono10", 10, 64, 2, 3, 1.0}, {"C420p9", 9, 8, 0, 5, 4.0},    {"Cmono16", 16, 11, 1, 2, 128.0},
        {"C420p14", 14, 0, 0, 1, 1.0},  {"C444p12", 12, 33, 1, 4, 0.25},
    };
    const std::uint32_t width = 37, height = 9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colourSpace);
        const std::string name = c.colourSpace;
        auto named = [&](const char* part) { return name.find(part) != std::string::npos; };
        // Two chroma planes of 19x5 (4:2:0), 19x9 (4:2:2) or 37x9 (4:4:4) samples.
        const std::size_t chroma = named("mono") ? 0 : named("420") ? 2 * 19 * 5 : named("422") ? 2 * 19 * 9 : 2 * 37 * 9;
        // The depth doubles as the random seed, so each case gets fixed but distinct samples.
        const DeepClip clip = deepClip(c.colourSpace, c.depth, width, height, chroma, 4, c.depth);
        write("in.y4m", clip.bytes);
        char threshold[32];
        // %g writes 2.5, 0.25 and 128 without trailing zeros.
        std::snprintf(threshold, sizeof threshold, "%g", c.threshold);
        const std::string options = " --strength " + std::to_string(c.strength) + " --threshold " + threshold +
                                    " --type " + std::to_string(c.type) + " --debug " + std::to_string(c.debug);
        ASSERT_EQ(run("quillane --quiet" + options + " in.y4m out.y4m").status, 0);
        const std::string out = read("out.y4m");
        ASSERT_EQ(out.size(), clip.bytes.size());

        std::string want = clip.bytes;
        std::size_t at = clip.headerBytes;
        for (int f = 0; f < 4; ++f) {
            // Finding the newline also skips the CRLF FRAME line, whose newline follows its
            // carriage return.
            at = want.find('\n', at) + 1;  // past the FRAME line
            auto* luma = reinterpret_cast<std::uint8_t*>(want.data() + at);
            // The stride is 2*width bytes; the threshold is scaled by 4 and truncated, so 2.5
            // becomes 10 and 0.25 becomes 1.
            deep_reference::filterPlane16(luma, 2 * width, width, height,
                                          {c.strength, static_cast<int>(c.threshold * 4), c.type, c.debug,
                                           static_cast<int>(c.depth)});
            at += clip.frameBytes;
        }
        // Sizes were asserted equal, so mismatch gives the first differing byte.
        EXPECT_TRUE(out == want) << "first difference at byte "
                                 << std::mismatch(out.begin(), out.end(), want.begin()).first - out.begin();
    }
}

// From a file (seeking) and from a pipe (reading past), at every depth.
TEST_F(DeepCommand, ChunksJoinedAreTheWholeClipAtEveryDepth) {
    // Runs 9- to 16-bit 4:2:0 clips, reading START:4 chunks from a file with two threads and
    // through a pipe.
    for (std::uint32_t depth = 9; depth <= 16; ++depth) {
        const std::string colourSpace = "C420p" + std::to_string(depth);
        SCOPED_TRACE(colourSpace);
        // 20x6 in 4:2:0 has two 10x3 chroma planes, 60 samples; 11 frames give chunks at 0, 4 and
        // 8, the last holding only 3.
        const DeepClip clip = deepClip(colourSpace.c_str(), depth, 20, 6, 2 * 10 * 3, 11, depth);
        write("clip.y4m", clip.bytes);
        ASSERT_EQ(run("quillane --quiet clip.y4m whole.y4m").status, 0);
        const std::string whole = read("whole.y4m");
        for (const bool piped : {false, true}) {
            std::string joined;
            for (int start = 0; start < 11; start += 4) {
                const std::string range = std::to_string(start) + ":4";
                ASSERT_EQ(run((piped ? "cat clip.y4m | quillane --quiet --frames " + range + " -"
                                     : "quillane --quiet --threads 2 --frames " + range + " clip.y4m") +
                              " chunk.y4m").status, 0) << range;
                const std::string chunk = read("chunk.y4m");
                // Every chunk repeats the stream header, so only the first keeps it.
                joined += start == 0 ? chunk : chunk.substr(clip.headerBytes);
            }
            EXPECT_EQ(joined, whole) << (piped ? "through a pipe" : "from a file");
        }
        // The cleaned clip must differ from the input, so an unchanged copy cannot pass.
        EXPECT_NE(whole, clip.bytes);
    }
}

}  // namespace
}  // namespace quillane::test
