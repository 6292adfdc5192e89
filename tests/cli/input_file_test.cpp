// Input from a regular file: lines, bytes and passing over follow each
// other in turn, what the file gains after it was opened is still read, a
// file that shrinks while it is read ends inside a frame with a message,
// and standard input that is a file is read from where it stands.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "command_runner.h"
#include "file_io.h"
#include "frame_reader.h"

namespace quillane::test {
namespace {

using cli::InputFile;
using InputFromAFile = CommandTest;

TEST_F(InputFromAFile, LinesBytesAndSkipsFollowInTurn) {
    write("in.bin", "header line\nABCDEFGHIJKLMNOPQRSTUVWXYZ");
    InputFile in(path("in.bin"));
    std::string line;
    ASSERT_TRUE(in.readLine(line, 100));
    EXPECT_EQ(line, "header line\n");
    char copied[4] = {};
    EXPECT_EQ(in.read(copied, 3), 3u);
    EXPECT_EQ(std::string(copied, 3), "ABC");
    EXPECT_EQ(in.skip(3), 3u);
    EXPECT_EQ(in.read(copied, 3), 3u);
    EXPECT_EQ(std::string(copied, 3), "GHI");
    EXPECT_EQ(in.skip(16), 16u);
    EXPECT_FALSE(in.atEnd());
    EXPECT_EQ(in.read(copied, 4), 1u);
    EXPECT_EQ(copied[0], 'Z');
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(in.skip(5), 0u);
}

TEST_F(InputFromAFile, WhatTheFileGainsAfterItWasOpenedIsReadToo) {
    write("in.bin", "ab");
    InputFile in(path("in.bin"));
    std::ofstream(path("in.bin"), std::ios::app) << "c\nmore";
    std::string line;
    ASSERT_TRUE(in.readLine(line, 100)) << "a line that starts in what was there and ends in what came";
    EXPECT_EQ(line, "abc\n");
    char rest[8] = {};
    EXPECT_EQ(in.read(rest, sizeof rest), 4u);
    EXPECT_EQ(std::string(rest, 4), "more");
    EXPECT_TRUE(in.atEnd());
}

// Frames larger than the stream's buffer are read from the file as they
// are needed, so a cut made after the first frame was read is met there.
TEST_F(InputFromAFile, AFileThatShrinksWhileReadEndsInsideAFrame) {
    constexpr std::size_t kFrameBytes = 1024 * 1024, kLeft = 100000;
    const std::string header = "YUV4MPEG2 W1024 H1024 Cmono\n";
    write("in.y4m", y4mStream(header, kFrameBytes, 3));
    InputFile in(path("in.y4m"));
    cli::FrameReader reader(in, std::nullopt);
    cli::Frame frame;
    ASSERT_TRUE(reader.read(frame));
    std::filesystem::resize_file(path("in.y4m"), header.size() + 2 * (6 + kFrameBytes) - (kFrameBytes - kLeft));
    try {
        reader.read(frame);
        ADD_FAILURE() << "read a frame the file no longer holds";
    } catch (const cli::RunError& e) {
        EXPECT_EQ(e.message, path("in.y4m") + " ends inside frame 1 (" + std::to_string(kLeft) + " of " +
                                 std::to_string(kFrameBytes) + " bytes)");
    }
}

TEST_F(InputFromAFile, StandardInputThatIsAFileIsReadFromWhereItStands) {
    ASSERT_EQ(run("make_sample 40x16 3 clip.y4m && quillane --quiet clip.y4m expected.y4m && "
                  "{ printf 'skipped'; cat clip.y4m; } > offset.y4m && "
                  "{ dd bs=1 count=7 of=/dev/null 2>/dev/null; quillane --quiet - got.y4m; } < offset.y4m && "
                  "quillane --quiet --frames 1:2 - part.y4m < clip.y4m && quillane --quiet --frames 1:2 clip.y4m part-expected.y4m")
                  .status,
              0);
    EXPECT_EQ(read("got.y4m"), read("expected.y4m"));
    EXPECT_EQ(read("part.y4m"), read("part-expected.y4m"));
}

}  // namespace
}  // namespace quillane::test
