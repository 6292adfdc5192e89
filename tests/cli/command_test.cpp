/*
 * Drives the built quillane command end to end through CommandTest's run and runOnTerminal, each
 * test in a fresh scratch folder. Clips come from make_sample, y4mStream or shell pipelines, and
 * results are checked byte for byte against other runs, against processFrame, or against exact
 * stderr text and exit statuses. Across these tests, status 0 is success, 1 a run that fails on
 * its input or its memory, and 2 a bad command line or a terminal where video was expected. The
 * ProgressDisplay and Terminals groups give the command a terminal through script and read what it
 * drew; the memory tests are compiled out under QUILLANE_SANITIZED.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "command_runner.h"
#include "instruction_sets.h"
#include "process_frame.h"

namespace quillane::test {
namespace {

using CleanCommand = CommandTest;

// The single-thread output is the reference, and every other count, including 0, must reproduce it
// exactly for small, tiny and large frames alike.
TEST_F(CleanCommand, OutputIsTheSameForEveryThreadCount) {
    // Workers take frames in batches of up to 256 KiB: 23 small frames make one
    // batch, 40000 tiny ones ten, and frames of 450 KiB a batch each.
    const std::string tiny = y4mStream("YUV4MPEG2 W16 H2 C420\n", 48, 20000) + y4mStream("", 48, 20000, "FRAME Ib\n");
    // The second y4mStream call has an empty header, so it only appends 20000 more frames whose
    // FRAME lines carry an Ib tag; each frame is 16x2 luma plus two 8x1 chroma planes, 32 + 16 =
    // 48 bytes.
    write("tiny.y4m", tiny);
    ASSERT_EQ(run("make_sample 52x18 23 small.y4m && make_sample 640x480 12 large.y4m").status, 0);
    for (const char* clip : {"small.y4m", "tiny.y4m", "large.y4m"}) {
        // Written to a named file here, while the runs below write to standard output, so both
        // output routes are compared.
        ASSERT_EQ(run(std::string("quillane --quiet --threads 1 ") + clip + " one.y4m").status, 0);
        const std::string one = read("one.y4m");
        ASSERT_EQ(one.size(), read(clip).size());
        // Same size but different bytes: the header and FRAME lines are kept while the samples
        // change.
        EXPECT_NE(one, read(clip));
        for (const char* threads : {"0", "2", "3", "8", "32"}) {
            SCOPED_TRACE(std::string(clip) + " on " + threads);
            ASSERT_EQ(run(std::string("quillane --quiet --threads ") + threads + " " + clip + " - > many.y4m").status, 0);
            EXPECT_EQ(read("many.y4m"), one);
        }
    }
}

// A truncated stream must still yield every whole frame before the cut, in order, and exit with
// status 1 whatever the thread count.
TEST_F(CleanCommand, FramesBeforeACutGoOutFirstOnEveryThreadCount) {
    // Cut inside a frame that begins a batch (the worker that meets it is done
    // long before the others), and inside a batch of tiny frames.
    ASSERT_EQ(run("make_sample 1920x1080 3 large.y4m && head -c 7000000 large.y4m > large-cut.y4m").status, 0);
    // 30000 whole 48-byte frames, then a FRAME line followed by only 20 of the next frame's 48
    // bytes.
    write("tiny-cut.y4m", y4mStream("YUV4MPEG2 W16 H2 C420\n", 48, 30000) + "FRAME\n" + std::string(20, 'x'));
    // frameBytes is the 6-byte "FRAME\n" plus the samples; 1920x1080 in 4:2:0 is 1920*1080*3/2 =
    // 3110400 bytes, so 7000000 bytes hold frames 0 and 1 and part of frame 2.
    const struct {
        const char* clip;
        const char* message;
        std::size_t wholeFrames, frameBytes;
    } kCuts[] = {{"large-cut.y4m", "ends inside frame 2", 2, 6 + 3110400},
                 {"tiny-cut.y4m", "ends inside frame 30000", 30000, 6 + 48}};
    for (const auto& cut : kCuts) {
        // Status 1 even at one thread, yet the whole frames already reached standard output.
        ASSERT_EQ(run(std::string("quillane --quiet --threads 1 ") + cut.clip + " - > one.y4m").status, 1);
        const std::string one = read("one.y4m");
        // The stream header ends at the first newline; for the tiny clip that is 22 bytes.
        const std::size_t header = read(cut.clip).find('\n') + 1;
        // For the tiny clip: 22 + 30000 * 54 = 1620022 bytes.
        ASSERT_EQ(one.size(), header + cut.wholeFrames * cut.frameBytes);
        // Two threads are run three times, each against the same single-thread output.
        for (const char* threads : {"2", "2", "2", "3", "32"}) {
            SCOPED_TRACE(std::string(cut.clip) + " on " + threads);
            const CommandResult r = run(std::string("quillane --quiet --threads ") + threads + " " + cut.clip + " - > many.y4m");
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find(cut.message), std::string::npos) << r.err;
            EXPECT_EQ(read("many.y4m"), one);
        }
    }
}

// Address space and resident memory limits are not the sanitizers' shadow memory's.
#ifndef QUILLANE_SANITIZED
TEST_F(CleanCommand, WorkerBuffersWaitForTheFirstFrameOrAreRefusedByName) {
    // A huge geometry with no frame: nothing to allocate for, whatever --threads asks.
    write("empty.y4m", "YUV4MPEG2 W16384 H16384 C444\n");
    // The limit is 400000 KiB, while one 16384x16384 4:4:4 frame alone is 805306368 bytes, so this
    // passes only if buffers wait for a frame that never comes; 1024 is the largest thread count
    // the option takes.
    const CommandResult none = run("ulimit -v 400000; quillane --quiet --threads 1024 empty.y4m out.y4m");
    EXPECT_EQ(none.status, 0) << none.err;
    // With no frames the output is just the header line.
    EXPECT_EQ(read("out.y4m"), read("empty.y4m"));

    // A 16 MiB picture and a few rows of scratch clean in 60 MB of address space.
    ASSERT_EQ(run("{ echo 'YUV4MPEG2 W4096 H4096 Cmono'; echo FRAME; head -c 16777216 /dev/zero; } > big.y4m").status, 0);
    // One 4096x4096 mono frame is 16777216 bytes, under the 60000 KiB limit.
    EXPECT_EQ(run("ulimit -v 60000; quillane --quiet big.y4m big.out").status, 0);
    // Removed so the refusal below can show that no output file is created.
    ASSERT_EQ(run("rm big.out").status, 0);

    // Not enough for even one: a refusal naming the need, and no output.
    const CommandResult refused = run("ulimit -v 20000; quillane --quiet big.y4m big.out");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("quillane: not enough memory for the "), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find(" MiB of buffers that cleaning 4096x4096 frames needs\n"), std::string::npos) << refused.err;
    EXPECT_FALSE(exists("big.out"));
}

TEST_F(CleanCommand, ResidentMemoryDoesNotGrowWithTheClip) {
    // Input from a file is partly written out from a mapping: what the output
    // took from it must leave the process again. 96 MB of frames to a file,
    // read, cleaned and written whole, stay within a few frames' memory.
    if (run("test -x /usr/bin/time").status != 0) GTEST_SKIP() << "no /usr/bin/time to measure with";
    // tail -c +N starts at byte N counting from 1, so N = header length + 1 skips the header; 250
    // copies of two frames give 500 frames under one header.
    ASSERT_EQ(run("make_sample 512x256 2 two.y4m && { head -n 1 two.y4m; for i in $(seq 250); do tail -c +$(( $(head -n 1 two.y4m | wc -c) + 1 )) two.y4m; done; } > long.y4m").status, 0);
    for (const char* threads : {"1", "2"}) {
        SCOPED_TRACE(threads);
        // The binary is named directly so $QUILLANE_UNDER is bypassed and the measurement is of
        // quillane alone; GNU time's %M writes the peak resident size in kilobytes.
        ASSERT_EQ(run(std::string("/usr/bin/time -f %M -o peak.txt '" QUILLANE_BINARY "' --quiet --threads ") + threads +
                      " long.y4m out.y4m").status, 0);
        EXPECT_LT(std::stoi(read("peak.txt")), 25000) << "kB at the peak";
    }
}
#endif

TEST_F(CleanCommand, HeaderAndFrameLinesPassThroughUnchanged) {
    const std::string header = "YUV4MPEG2 W9 H4 F24000:1001 Im A10:11 C422 XCOLORRANGE=FULL Xodd\n";
    // 9x4 luma is 36 bytes; 4:2:2 chroma rounds the odd width up, so two planes of 5x4, 40 bytes,
    // 76 in all.
    const std::size_t frameBytes = 9 * 4 + 2 * 5 * 4;
    std::string stream = header;
    const std::string lines[] = {"FRAME\n", "FRAME It XA=1\n", "FRAME Xlast\n"};
    // Every sample is 0x50, so the frames are flat; the third FRAME line carries an X tag of its
    // own.
    for (const std::string& line : lines) stream += line + std::string(frameBytes, '\x50');
    write("in.y4m", stream);
    ASSERT_EQ(run("quillane --quiet in.y4m out.y4m").status, 0);
    // A flat frame stays flat, so the whole stream comes back byte for byte.
    EXPECT_EQ(read("out.y4m"), stream);
}

// Raw YUY2 needs --raw with its size: the separator may be x or X, and without the flag the file
// is refused with status 1.
TEST_F(CleanCommand, RawYuy2StaysBehindItsGeometry) {
    ASSERT_EQ(run("make_sample 40x10 3 in.yuy2").status, 0);
    ASSERT_EQ(run("quillane --quiet --raw 40x10 in.yuy2 out.yuy2").status, 0);
    EXPECT_EQ(read("out.yuy2").size(), read("in.yuy2").size());
    EXPECT_NE(read("out.yuy2"), read("in.yuy2"));
    // An uppercase X gives the same geometry, so the output matches the lowercase run.
    ASSERT_EQ(run("quillane --quiet --raw 40X10 in.yuy2 upper.yuy2").status, 0);
    EXPECT_EQ(read("upper.yuy2"), read("out.yuy2"));
    const CommandResult unflagged = run("quillane --quiet in.yuy2 out2.yuy2");
    EXPECT_EQ(unflagged.status, 1);
    EXPECT_NE(unflagged.err.find("not a YUV4MPEG2 stream (give --raw WxH"), std::string::npos) << unflagged.err;
}

// For each option set, the command's output must equal processFrame run on the same bytes with the
// scalar row functions, so every --isa path has to match scalar exactly.
TEST_F(CleanCommand, RawFramesAreCleanedExactlyAsProcessFrameCleansThem) {
    const std::uint32_t w = 38, h = 7;  // not a multiple of 8: pixels 32..37 stay
    std::mt19937 rng(17);
    // Three frames at two bytes per pixel, 38*7*2 = 532 bytes each.
    std::string input(std::size_t{w} * h * 2 * 3, '\0');
    for (char& c : input) c = static_cast<char>(rng());
    write("in.yuy2", input);
    struct Case { const char* options; FilterSettings settings; };
    // FilterSettings read as strength, threshold times 4, type, debug; with no options the
    // defaults give {11, 4, 0, 0}. 0.7499999999 times 4 is just under 3 yet expected as 3, so the
    // scaled threshold is not truncated, and 128 becomes 512.
    const Case cases[] = {
        {"", FilterSettings{11, 4, 0, 0}},
        {"--strength 128 --threshold 0 --type 2", FilterSettings{128, 0, 2, 0}},
        {"--strength 33 --threshold 2 --type 1 --debug 3", FilterSettings{33, 8, 1, 3}},
        {"--threshold 0.7499999999 --debug 5 --isa scalar", FilterSettings{11, 3, 0, 5}},
        {"--threshold 128 --debug -1 --isa sse4.1", FilterSettings{11, 512, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ASSERT_EQ(run(std::string("quillane --quiet --raw 38x7 ") + c.options + " in.yuy2 out.yuy2").status, 0);
        std::string expected = input;
        RowScratch scratch;
        // The scratch is created once for the width and reused across all three frames.
        ASSERT_TRUE(scratch.create(w));
        for (std::size_t f = 0; f < 3; ++f) {
            auto* frame = reinterpret_cast<std::uint8_t*>(expected.data()) + f * w * h * 2;
            // The stride is w*2 bytes, since every pixel takes two bytes in YUY2.
            processFrame(FrameView{frame, static_cast<std::int32_t>(w * 2), w, h}, c.settings,
                         rowFunctionsFor(Isa::Scalar), scratch);
        }
        EXPECT_EQ(read("out.yuy2"), expected);
    }
}

// On a file-backed stderr only --stats prints anything, and --quiet silences even that.
TEST_F(CleanCommand, SummaryOnlyWhenAskedForOffATerminal) {
    ASSERT_EQ(run("make_sample 16x8 4 in.y4m").status, 0);
    struct Case {
        const char* options;
        bool summary;
    };
    const Case cases[] = {{"", false}, {"--stats", true}, {"--stats --quiet", false}, {"--quiet", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const CommandResult r = run(std::string("quillane ") + c.options + " in.y4m out.y4m");
        EXPECT_EQ(r.status, 0);
        if (!c.summary) {
            EXPECT_EQ(r.err, "");
            continue;
        }
        // The sample's header says 25 frames per second.
        EXPECT_EQ(r.err.rfind("quillane: 4 frames in ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(" frames/s, "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("x real time)\n"), std::string::npos) << r.err;
        // Exactly one newline: the summary alone, without progress updates.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "progress shown while stderr is a file";
    }
}

TEST_F(CleanCommand, OptionsTakeEitherFormAndDoubleDashEndsThem) {
    // The copy named -in.y4m only works as a file name after --.
    ASSERT_EQ(run("make_sample 24x8 2 in.y4m && cp in.y4m ./-in.y4m").status, 0);
    ASSERT_EQ(run("quillane --quiet --strength 8 --type 2 --threshold 3 in.y4m spaced.y4m").status, 0);
    ASSERT_EQ(run("quillane --quiet --strength=8 --type=2 --threshold=3 -- -in.y4m -out.y4m").status, 0);
    EXPECT_NE(read("spaced.y4m"), read("in.y4m"));
    EXPECT_EQ(read("-out.y4m"), read("spaced.y4m"));
}

TEST_F(CleanCommand, HelpNamesEveryOptionAndTheExitStatuses) {
    ASSERT_EQ(run("quillane --help > help.txt").status, 0);
    const std::string help = read("help.txt");
    for (const char* item : {"--raw", "--strength", "--threshold", "--type", "--debug", "--isa", "--threads", "--quiet",
                             "--frame", "-o SHEET", "--help", "--version", "preview", "exit status: 0", "; 1 ", "; 2 "})
        EXPECT_NE(help.find(item), std::string::npos) << item;
    ASSERT_EQ(run("quillane --version > version.txt").status, 0);
    // The version line is compared whole, newline included.
    EXPECT_EQ(read("version.txt"), "Quillane ver 0.1\n");
}

// --isa takes exactly the paths --help lists: any other is refused with the
// same list, and a listed one this processor lacks is refused by name.
TEST_F(CleanCommand, IsaTakesThePathsTheHelpLists) {
    // An 8x2 header with no colour space, one 24-byte frame.
    write("in.y4m", y4mStream("YUV4MPEG2 W8 H2\n", 24, 1));
    ASSERT_EQ(run("quillane --help > help.txt").status, 0);
    const std::string help = read("help.txt");
    const std::string lead = "\n  --isa I            ", tail = " or auto (default auto)";
    // The path names are whatever help lists between the --isa lead and the closing text.
    const std::size_t from = help.find(lead) + lead.size(), to = help.find(tail, from);
    ASSERT_NE(to, std::string::npos) << help;
    const std::string names = help.substr(from, to - from);
    // An unknown path is refused with the help's own list quoted back.
    EXPECT_EQ(run("quillane --isa neon in.y4m out.y4m").err,
              "quillane: --isa takes " + names + " or auto, not 'neon' (see quillane --help)\n");
    int taken = 0;
    // Splits the names at ", "; the last name ends at names.size(), so at moves past the end and
    // the loop stops.
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = std::min(names.find(", ", at), names.size());
        const std::string name = names.substr(at, end - at);
        at = end + 2;
        SCOPED_TRACE(name);
        const CommandResult r = run("quillane --quiet --isa " + name + " in.y4m out.y4m");
        if (r.status == 0) {
            ++taken;
            continue;
        }
        // A listed path this processor cannot run exits 2 with the message below, not 1.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err,
                  "quillane: this processor cannot run the " + name + " path; use --isa auto (see quillane --help)\n");
    }
    EXPECT_GE(taken, 1) << "the portable path runs anywhere";
}

// A container extension on the output draws a warning, yet the stream written is unchanged.
TEST_F(CleanCommand, ContainerNamedOutputGetsAWarningAndTheStreamStill) {
    ASSERT_EQ(run("make_sample 40x10 2 in.y4m").status, 0);
    ASSERT_EQ(run("make_sample 40x10 2 in.yuy2").status, 0);
    ASSERT_EQ(run("quillane --quiet in.y4m plain.y4m").status, 0);
    const struct {
        const char* arguments;
        const char* output;
        const char* warning;  // null: none
    } cases[] = {
        {"in.y4m", "out.mkv", "quillane: warning: out.mkv will hold a YUV4MPEG2 stream, not mkv video: to encode, write to - and pipe into ffmpeg -i - out.mkv\n"},
        {"in.y4m", "OUT.MP4", "will hold a YUV4MPEG2 stream, not mp4 video"},
        {"--raw 40x10 in.yuy2", "out.avi", "will hold raw YUY2 frames, not avi video: to encode, write to - and pipe into ffmpeg -f rawvideo -pix_fmt yuyv422 -video_size WxH -i - out.avi"},
        {"in.y4m", "out.y4m", nullptr},
        {"in.y4m", "mp4", nullptr},
        {"--quiet in.y4m", "quiet.webm", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        // Each run is checked for status 0 whether a warning is expected or not.
        const CommandResult r = run(std::string("quillane ") + c.arguments + " " + c.output);
        EXPECT_EQ(r.status, 0);
        if (c.warning) {
            EXPECT_NE(r.err.find(c.warning), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.err.find("warning"), std::string::npos) << r.err;
        }
        // Only the plain Y4M cases are compared with plain.y4m; the stream must be the same
        // whatever the output is called.
        if (std::string(c.arguments) == "in.y4m") {
            EXPECT_EQ(read(c.output), read("plain.y4m"));
        }
    }
}

struct UsageCase {
    const char* arguments;
    const char* messagePart;
};

// Each entry pairs a bad command line with a piece of its one-line message. $'...' is bash quoting
// that puts a real newline in the argument, which the message shows as \x0a so it stays one line.
const UsageCase kUsageErrors[] = {
    {"in.y4m", "expected INPUT and OUTPUT"},
    {"--threads 1025 in.y4m out.y4m", "--threads takes a whole number from 0 (one per core) to 1024"},
    {"--threads -1 in.y4m out.y4m", "--threads takes a whole number from 0"},
    {"--threads two in.y4m out.y4m", "--threads takes"},
    {"--frame 2 in.y4m out.y4m", "--frame applies only to preview"},
    {"-o s.png in.y4m out.y4m", "-o applies only to preview"},
    {"preview in.y4m --debug 2", "--debug does not apply to preview"},
    {"preview in.y4m --threads 2", "--threads does not apply to preview"},
    {"preview in.y4m --frame -1", "--frame takes a frame number"},
    {"preview", "preview expects one INPUT"},
    {"--strength 129 in.y4m out.y4m", "QUILLANE:strength must be 0 to 128."},
    {"--strength 200 --type 7 in.y4m out.y4m", "QUILLANE:strength must be 0 to 128. --strength was 200 (see quillane --help)\n"},
    {"--threshold nan in.y4m out.y4m", "QUILLANE:threshold must be 0 to 128. --threshold was nan (see quillane --help)\n"},
    {"--threshold 1e999 in.y4m out.y4m", "QUILLANE:threshold must be 0 to 128."},
    {"--threshold -0.01 --type 9 in.y4m out.y4m", "QUILLANE:threshold must be 0 to 128. --threshold was -0.01"},
    {"--type=3 in.y4m out.y4m", "QUILLANE:type must be 0 to 2. --type was 3 (see quillane --help)\n"},
    {"--colour 1 in.y4m out.y4m", "unknown option --colour"},
    {"$'--raw\\n8x2' in.y4m out.y4m", "unknown option --raw\\x0a8x2"},
    {"-v in.y4m out.y4m", "unknown option -v"},
    {"-V in.y4m out.y4m", "unknown option -V"},
    {"-s 8 in.y4m out.y4m", "unknown option -s"},
    {"--colour=1 in.y4m out.y4m", "unknown option --colour (see"},
    {"--quiet=yes in.y4m out.y4m", "--quiet takes no value"},
    {"in.y4m out.y4m --threads", "option --threads needs a value"},
    {"--raw 7x3 in.y4m out.y4m", "--raw 7x3: YUY2 frames need an even width, not 7"},
    {"--raw 65536x65536 in.y4m out.y4m", "--raw 65536x65536: frame 65536x65536 is larger than 268435456 pixels"},
    {"--raw 0x3 in.y4m out.y4m", "--raw takes WIDTHxHEIGHT"},
    {"--frames 5 in.y4m out.y4m", "--frames takes START:COUNT"},
    {"--frames 5:0 in.y4m out.y4m", "--frames takes START:COUNT"},
    {"--frames :5 in.y4m out.y4m", "--frames takes START:COUNT or START:"},
    {"--frames -1:3 in.y4m out.y4m", "--frames takes START:COUNT"},
    {"--stats --crop full in.y4m out.y4m", "--crop applies only to preview"},
    {"preview --stats in.y4m", "--stats does not apply to preview"},
    {"preview --frames 0:1 in.y4m", "--frames does not apply to preview"},
    {"preview --crop 10x10 in.y4m", "--crop takes WxH+X+Y"},
    {"preview --crop 10x10+1 in.y4m", "--crop takes WxH+X+Y"},
    {"preview --crop 10x10+-1+0 in.y4m", "--crop takes WxH+X+Y"},
};

// Every entry must exit 2, print one line, and create no out.y4m.
TEST_F(CleanCommand, BadCommandLinesExitWithStatusTwoAndOneLine) {
    write("in.y4m", y4mStream("YUV4MPEG2 W8 H2\n", 24, 1));
    for (const UsageCase& c : kUsageErrors) {
        SCOPED_TRACE(c.arguments);
        const CommandResult r = run(std::string("quillane ") + c.arguments);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.messagePart), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        // out.y4m is the output name the cases use, so this also shows nothing was written before
        // the refusal.
        EXPECT_FALSE(exists("out.y4m"));
    }
}

// SAMPLE_CLIP names the shipped clip, which must equal a fresh make_sample 256x144 run of 5
// frames.
TEST_F(CleanCommand, ShippedSampleIsWhatTheGeneratorMakes) {
    ASSERT_EQ(run("make_sample 256x144 5 made.y4m").status, 0);
    std::ifstream shipped(SAMPLE_CLIP, std::ios::binary);
    ASSERT_TRUE(shipped.good());
    EXPECT_EQ(read("made.y4m"), std::string(std::istreambuf_iterator<char>(shipped), {}));
}

}  // namespace
}  // namespace quillane::test

namespace quillane::test {
namespace {

using ProgressDisplay = CommandTest;

// A percentage and time left need a known input size, absent through a pipe; the speed against
// real time needs a frame rate in the header, absent from norate.y4m.
TEST_F(ProgressDisplay, ShownOnATerminalWithPercentWhenTheSizeIsKnown) {
    ASSERT_EQ(run("make_sample 16x8 4 in.y4m").status, 0);
    // The same frames without a frame rate in the header.
    ASSERT_EQ(run("{ printf 'YUV4MPEG2 W16 H8 C420jpeg\\n'; tail -n +2 in.y4m; } > norate.y4m").status, 0);
    struct Case {
        const char* command;
        bool progress, percent, speed;
    };
    const Case cases[] = {
        {"$Q in.y4m out.y4m", true, true, true},
        {"cat in.y4m | $Q - out.y4m", true, false, true},
        {"$Q norate.y4m out.y4m", true, true, false},
        {"$Q --quiet in.y4m out.y4m", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const CommandResult r = runOnTerminal(c.command);
        ASSERT_EQ(r.status, 0);
        const std::string& shown = r.terminal;
        // Each progress update starts with a carriage return so it rewrites the same line.
        EXPECT_EQ(shown.find("\r1 frames, ") != std::string::npos, c.progress) << shown;
        EXPECT_EQ(shown.find("%, ") != std::string::npos && shown.find(" s left") != std::string::npos, c.percent) << shown;
        EXPECT_EQ(shown.find("quillane: 4 frames in ") != std::string::npos, c.progress) << shown;
        // Time taken, then the rate, then (25 frames per second in the header) the speed against real time.
        EXPECT_EQ(shown.find("\r1 frames, 0 s, ") != std::string::npos, c.progress) << shown;
        EXPECT_EQ(shown.find("x real time") != std::string::npos, c.speed) << shown;
    }
}

// Each update, measured from its carriage return to the erase-to-end-of-line sequence, must be
// narrower than the terminal.
TEST_F(ProgressDisplay, FitsANarrowTerminalAndLeavesTheLineClean) {
    ASSERT_EQ(run("make_sample 16x8 4 in.y4m").status, 0);
    for (const int columns : {80, 30, 12}) {
        SCOPED_TRACE(columns);
        const CommandResult r = runOnTerminal("stty cols " + std::to_string(columns) + "; $Q in.y4m out.y4m");
        ASSERT_EQ(r.status, 0);
        // Every update rewrites one line, shorter than the terminal is wide
        // (the terminal ends lines in CR LF, which are no updates).
        std::size_t at = 0;
        int updates = 0;
        // A carriage return followed by a line feed is the terminal's line ending and is skipped;
        // any other starts an update.
        for (; (at = r.terminal.find('\r', at)) != std::string::npos; ++at) {
            if (r.terminal.compare(at, 2, "\r\n") == 0) continue;
            const std::size_t end = r.terminal.find("\033[K", at);
            ASSERT_NE(end, std::string::npos) << r.terminal;
            // end - at - 1 counts the characters after the carriage return, so at 12 columns an
            // update may hold at most 11.
            EXPECT_LT(end - at - 1, static_cast<std::size_t>(columns)) << r.terminal.substr(at, end - at);
            ++updates;
        }
        EXPECT_GE(updates, 2) << r.terminal;  // one shown, one cleared
        // The summary starts on a cleared line.
        EXPECT_NE(r.terminal.find("\r\033[Kquillane: 4 frames in "), std::string::npos) << r.terminal;
    }
}

TEST_F(ProgressDisplay, InterruptAndFailureLeaveTheLineClean) {
    // Frames of a batch each, then a pause: interrupted (and, next, cut short) while the line shows.
    ASSERT_EQ(run("make_sample 1280x720 2 in.y4m").status, 0);
    // The fifo writer keeps the pipe open for 5 seconds after the frames, so the command is still
    // waiting when timeout sends SIGINT after 2 seconds; 124 is timeout's status for a command it
    // had to stop.
    const CommandResult interrupted = runOnTerminal(
        "mkfifo slow; { cat in.y4m; sleep 5; } > slow & timeout -s INT 2 $Q slow out.y4m; echo \"status $?\"");
    // The status line follows a cleared line, so the progress text was erased before the command
    // exited.
    EXPECT_NE(interrupted.terminal.find("\r\033[Kstatus 124"), std::string::npos) << interrupted.terminal;
    // After a pause the input ends in a FRAME with no newline and no samples, a failure with
    // status 1.
    const CommandResult failed = runOnTerminal("{ cat in.y4m; sleep 1; printf FRAME; } | $Q - out.y4m");
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.terminal.find("\r\033[Kquillane: standard input ends inside"), std::string::npos)
        << failed.terminal;
}

using Terminals = CommandTest;

TEST_F(Terminals, VideoIsNeitherAwaitedFromNorWrittenToATerminal) {
    ASSERT_EQ(run("make_sample 16x8 2 in.y4m").status, 0);
    struct Case {
        const char* command;
        const char* message;
    };
    // Inside script the command's standard streams are the terminal, so - as input or output names
    // the terminal.
    const Case cases[] = {
        {"$Q - out.y4m", "standard input is a terminal: name an INPUT file, or pipe a stream in"},
        {"$Q preview -", "standard input is a terminal"},
        {"$Q in.y4m -", "standard output is a terminal: name an OUTPUT file, or redirect or pipe standard output"},
        {"$Q preview in.y4m -o -", "standard output is a terminal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const CommandResult r = runOnTerminal(c.command);
        EXPECT_EQ(r.status, 2);
        const std::string& shown = r.terminal;
        // The message must be the very first thing shown and the only line.
        EXPECT_EQ(shown.rfind(std::string("quillane: ") + c.message, 0), 0u) << shown;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
    }
    // Neither a cleaned stream nor a preview sheet is written on refusal.
    EXPECT_FALSE(exists("out.y4m"));
    EXPECT_FALSE(exists("preview.png"));
}

}  // namespace
}  // namespace quillane::test
