// Input from a regular file, which is mapped as well as read: lines, bytes
// shown in place, read and passed over follow each other in turn, what the
// file gains after it was opened is still read, a file that shrinks under
// its mapping fails the read and one that shrinks while it is read ends
// inside a frame, and standard input that is a file is read from where it
// stands.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "command_runner.h"
#include "input_file.h"
#include "frame_reader.h"

namespace quillane::test {
namespace {

using cli::InputFile;
using InputFromAFile = CommandTest;

std::string text(const std::uint8_t* bytes, std::size_t size) {
    return bytes == nullptr ? "(none)" : std::string(reinterpret_cast<const char*>(bytes), size);
}

TEST_F(InputFromAFile, ShownReadAndPassedOverInTurn) {
    write("in.bin", "header line\nABCDEFGHIJKLMNOPQRSTUVWXYZ");
    InputFile in(path("in.bin"));
    std::string line;
    ASSERT_TRUE(in.readLine(line, 100));
    EXPECT_EQ(line, "header line\n");
    const std::uint8_t* shown = in.view(3);
    EXPECT_EQ(text(shown, 3), "ABC");
    char copied[4] = {};
    EXPECT_EQ(in.read(copied, 3), 3u);
    EXPECT_EQ(std::string(copied, 3), "DEF");
    EXPECT_EQ(in.skip(19), 19u);
    EXPECT_FALSE(in.atEnd());
    EXPECT_EQ(in.view(2), nullptr) << "one byte is left";
    EXPECT_EQ(in.view(0), nullptr) << "nothing is shown of nothing, so reading can tell the end";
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
    EXPECT_EQ(in.view(1), nullptr) << "only what was there is shown in place";
    char rest[8] = {};
    EXPECT_EQ(in.read(rest, sizeof rest), 4u);
    EXPECT_EQ(std::string(rest, 4), "more");
    EXPECT_TRUE(in.atEnd());
}

// Pages past the new end of a file that shrank leave its mapping: a read
// of them in place fails, as often as it is tried, and the process goes
// on. A read of the mapping that is not in place still ends the process.
TEST_F(InputFromAFile, ReadsInPlaceOfAFileThatShrankFail) {
    constexpr std::size_t kBytes = 3 * 65536;
    write("in.bin", "header\n" + std::string(kBytes, 'x'));
    InputFile in(path("in.bin"));
    std::string line;
    ASSERT_TRUE(in.readLine(line, 100));
    const std::uint8_t* shown = in.view(kBytes);
    ASSERT_NE(shown, nullptr);
    int sum = 0;
    auto readAll = [&] {
        for (std::size_t i = 0; i < kBytes; i += 4096) sum += shown[i];
        sum += shown[kBytes - 1];
    };
    in.readInPlace(shown + kBytes, readAll);
    EXPECT_EQ(sum, 'x' * (kBytes / 4096 + 1));

    std::filesystem::resize_file(path("in.bin"), 7 + 4096);
    const std::string failure = "cannot read " + path("in.bin") + ": Input/output error";
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            in.readInPlace(shown + kBytes, readAll);
            ADD_FAILURE() << "read in place past the end, attempt " << attempt;
        } catch (const cli::RunError& e) {
            EXPECT_EQ(e.message, failure);
        }
    }
    auto doesNotEndNormally = [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; };
    EXPECT_EXIT(
        {
            readAll();
            std::exit(0);
        },
        doesNotEndNormally, "");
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
