/*
 * Runs the quillane command on broken, foreign or missing input and on unusable outputs, using the
 * CommandTest fixture's write, run, read, names and path helpers in its working directory. Each
 * refusal must exit with status 1 and print one stderr line that starts with "quillane: ", holds
 * the expected text and has no raw control bytes. It must also leave no new file behind and an
 * existing output unchanged. The table drives most cases; the tests after it cover empty standard
 * input, directories, a full device and a reader that leaves early.
 */
#include <gtest/gtest.h>

#include <optional>

#include "command_runner.h"

namespace quillane::test {
namespace {

using BadInput = CommandTest;

const std::string kHeader = "YUV4MPEG2 W8 H2 C420jpeg\n";  // frames of 16 + 2 * 4 * 1 = 24 bytes
// One complete frame for kHeader: the FRAME line followed by 24 payload bytes.
const std::string kFrame = "FRAME\n" + std::string(24, 'x');

struct BadInputCase {
    const char* name;
    std::string options;                // before INPUT
    std::optional<std::string> input;   // written as in.y4m when given
    // Text that must appear somewhere in the error line, not the whole line.
    const char* messagePart;
};

// Worked sizes: W8 H2 C420p10 is 24 samples of two bytes, so 30 bytes is 30 of 48. Raw 4x2 frames
// are 16 bytes, so 21 bytes is one frame and 5 of the next, and 48 bytes is three frames. With
// --frames 2:1 over a truncated frame 1, the truncation of frame 1 is what gets reported. A
// carriage return in a tag must be shown escaped as \x0d.
const BadInputCase kCases[] = {
    {"empty input", "", "", "in.y4m is empty\n"},
    {"cut signature", "", "YUV4", "ends inside the YUV4MPEG2 header"},
    {"truncated header", "", "YUV4MPEG2 W8 H2", "ends inside the YUV4MPEG2 header"},
    {"endless header", "", "YUV4MPEG2 W8 H2 X" + std::string(5000, 'a'), "header is longer than 4096 bytes"},
    {"not y4m", "", "RIFF....", "is not a YUV4MPEG2 stream (give --raw WxH"},
    {"mp4", "", std::string("\0\0\0\x20" "ftypisom\0\0\2\0", 16), "in.y4m is an MP4 or QuickTime file, not a YUV4MPEG2 stream: feed it through ffmpeg, as in ffmpeg -i in.y4m -f yuv4mpegpipe - | quillane - OUTPUT"},
    {"matroska", "", "\x1A\x45\xDF\xA3\x01\x00", "in.y4m is a Matroska or WebM file, not a YUV4MPEG2 stream: feed it through ffmpeg"},
    {"avi", "", std::string("RIFF\x10\0\0\0" "AVI LIST", 16), "in.y4m is an AVI file, not"},
    {"png", "", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR", "in.y4m is a PNG image, not"},
    {"gzip", "", "\x1F\x8B\x08\x00", "in.y4m is a gzip-compressed file, not"},
    {"transport stream", "", "\x47\x40\x11" + std::string(185, '\xFF') + "\x47\x40", "in.y4m is an MPEG transport stream, not"},
    {"one sync byte is not a transport stream", "", "\x47" + std::string(200, 'a'), "is not a YUV4MPEG2 stream (give --raw WxH"},
    {"width 0", "", "YUV4MPEG2 W0 H2\n", "gives a width of 0"},
    {"height 0", "", "YUV4MPEG2 W8 H0\n", "gives a height of 0"},
    {"beyond the size limit", "", "YUV4MPEG2 W65536 H65536\nFRAME\n", "larger than 268435456 pixels"},
    {"unknown colour space", "", "YUV4MPEG2 W8 H2 C420foo\n", "unknown colour space C420foo"},
    {"twenty bits", "", "YUV4MPEG2 W8 H2 C420p20\n", "does not have 8 to 16 bits per sample"},
    {"alpha plane", "", "YUV4MPEG2 W8 H2 C444alpha\n", "carries an alpha plane"},
    {"truncated ten-bit frame", "", "YUV4MPEG2 W8 H2 C420p10\nFRAME\n" + std::string(30, 'x'), "ends inside frame 0 (30 of 48 bytes)"},
    {"control character in a tag", "", "YUV4MPEG2 W8 H8\r C420\n", "bad height '8\\x0d'"},
    {"conflicting tags", "", "YUV4MPEG2 W16 H2 W24\n", "gives W twice"},
    {"unknown header tag", "", "YUV4MPEG2 W8 H2 Q3\n", "unknown YUV4MPEG2 header tag 'Q3'"},
    {"truncated frame", "", kHeader + kFrame + "FRAME\n" + std::string(10, 'x'), "ends inside frame 1 (10 of 24 bytes)"},
    {"truncated FRAME line", "", kHeader + kFrame + "FRA", "ends inside the FRAME line of frame 1"},
    {"truncated tagged FRAME line", "", kHeader + "FRAME Xab", "ends inside the FRAME line of frame 0"},
    {"garbage for FRAME", "", kHeader + kFrame + "GARBAGE" + std::string(24, 'x'), "expected FRAME at the start of frame 1"},
    {"unknown FRAME tag", "", kHeader + "FRAME Z\n" + std::string(24, 'x'), "unknown FRAME tag 'Z'"},
    {"truncated raw frame", "--raw 4x2 ", std::string(16 + 5, 'x'), "ends inside frame 1 (5 of 16 bytes)"},
    {"y4m given --raw", "--raw 4x2 ", kHeader + kFrame, "in.y4m is a YUV4MPEG2 stream, which gives its own geometry: drop --raw"},
    {"y4m given --raw of a larger frame", "--raw 64x64 ", kHeader + kFrame, "is a YUV4MPEG2 stream, which gives its own geometry: drop --raw"},
    {"chunk past the end", "--frames 2:1 ", kHeader + kFrame + kFrame, "has only 2 frames; there is no frame 2"},
    {"chunk past the end of raw", "--raw 4x2 --frames 3:1 ", std::string(16 * 3, 'x'), "has only 3 frames; there is no frame 3"},
    {"truncated frame passed over", "--frames 2:1 ", kHeader + kFrame + "FRAME\n" + std::string(10, 'x'),
     "ends inside frame 1 (10 of 24 bytes)"},
    {"missing input", "", std::nullopt, "cannot open input 'in.y4m': No such file or directory"},
};

// Every failure: one line, status 1, no partial file, an existing output untouched.
TEST_F(BadInput, RefusedWithOneLineAndNothingWritten) {
    for (const BadInputCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // With no input given, in.y4m stays absent because every case removes it at the end.
        if (c.input) write("in.y4m", *c.input);
        write("out.y4m", "earlier output");
        std::vector<std::string> before = names();
        before.push_back("new.y4m");  // must not appear
        // Each case runs twice, once over an existing output and once to a name that does not
        // exist yet.
        for (const char* target : {"out.y4m", "new.y4m"}) {
            const CommandResult r = run("quillane --quiet " + c.options + "in.y4m " + target);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err.rfind("quillane: ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find(c.messagePart), std::string::npos) << r.err;
            // Exactly one newline and no other byte below 0x20, so raw input bytes such as a
            // carriage return may reach the message only in escaped form.
            EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
            EXPECT_EQ(std::count_if(r.err.begin(), r.err.end(), [](unsigned char b) { return b < 0x20 && b != '\n'; }), 0)
                << r.err;
        }
        before.pop_back();
        // The listing must equal the one taken before the runs, so neither run left new.y4m or a
        // file of any other new name.
        EXPECT_EQ(names(), before);
        EXPECT_EQ(read("out.y4m"), "earlier output");
        // Removed so the next case starts without it, which the missing-input case relies on.
        std::filesystem::remove(path("in.y4m"));
    }
}

TEST_F(BadInput, EmptyStandardInputSaysOnlyThat) {
    // The whole message must be this line, and out.y4m must not be created.
    const CommandResult r = run("quillane --quiet - out.y4m < /dev/null");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "quillane: standard input is empty\n");
    EXPECT_FALSE(exists("out.y4m"));
}

TEST_F(BadInput, DirectoryAsInputOrOutput) {
    std::filesystem::create_directory(path("folder"));
    // A valid input, so the second run can fail only on its directory output.
    write("in.y4m", kHeader + kFrame);
    const CommandResult in = run("quillane folder out.y4m");
    EXPECT_EQ(in.status, 1);
    EXPECT_NE(in.err.find("cannot read input 'folder': it is a directory"), std::string::npos) << in.err;
    const CommandResult out = run("quillane in.y4m folder");
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.err.find("cannot write output 'folder': it is a directory"), std::string::npos) << out.err;
}

TEST_F(BadInput, WriteErrorIsReported) {
    ASSERT_EQ(run("make_sample 64x32 4 in.y4m").status, 0);
    // Writes to /dev/full fail with ENOSPC, and the message must carry that error's system text.
    const CommandResult r = run("quillane --quiet in.y4m /dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write output '/dev/full': No space left on device"), std::string::npos) << r.err;
}

TEST_F(BadInput, ReaderClosingThePipeEndsTheRunQuietly) {
    // Far more than a pipe holds, so the command is still writing when the reader leaves.
    ASSERT_EQ(run("make_sample 256x144 40 in.y4m").status, 0);
    // ${PIPESTATUS[0]} is bash's exit status for quillane rather than head; the run must end with
    // status 1 and print nothing.
    const CommandResult r = run("quillane --quiet in.y4m - | head -c 100 > /dev/null; exit ${PIPESTATUS[0]}");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace quillane::test
