// Batches read from a mapped file: planar pictures are cleaned from where
// the file holds them and packed ones from copies, each as cleaning a copy
// in place does, without reading past the file's last byte; a file that
// shrinks before its batch is cleaned fails the read instead of ending the
// process.

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "command_runner.h"
#include "frame_batch.h"
#include "frame_cleaner.h"
#include "isa_choice.h"
#include "y4m_header.h"

namespace quillane::test {
namespace {

using namespace cli;
using BatchFromAFile = CommandTest;

struct Input {
    const char* name;
    std::string header;  // empty: raw packed YUY2
    std::uint32_t width, height;
};

// 5 frames of random bytes after the header, FRAME lines included for y4m.
std::string randomClip(const Input& input, std::size_t frameBytes) {
    std::mt19937 rng(5);
    std::string clip = input.header;
    for (int f = 0; f < 5; ++f) {
        if (!input.header.empty()) clip += "FRAME\n";
        for (std::size_t i = 0; i < frameBytes; ++i) clip += static_cast<char>(rng());
    }
    return clip;
}

StreamFormat formatOf(const Input& input) {
    return input.header.empty() ? packedYuy2Format(input.width, input.height) : parseY4mHeader(input.header);
}

std::optional<RawGeometry> rawGeometry(const Input& input) {
    if (!input.header.empty()) return std::nullopt;
    return RawGeometry{input.width, input.height};
}

const Input kInputs[] = {
    {"planar 4:2:0", "YUV4MPEG2 W36 H10 C420jpeg\n", 36, 10},
    {"planar, width 13", "YUV4MPEG2 W13 H6 C444\n", 13, 6},
    {"packed", "", 36, 10},
};

TEST_F(BatchFromAFile, PicturesComeOutAsCleaningCopiesInPlaceMakesThem) {
    const FilterSettings settings{40, 20, 0, 0};
    for (const Input& input : kInputs) {
        SCOPED_TRACE(input.name);
        const StreamFormat format = formatOf(input);
        const std::string clip = randomClip(input, format.frameBytes);
        write("clip", clip);
        InputFile file(path("clip"));
        FrameReader reader(file, rawGeometry(input));
        FrameBatch batch(reader.format());
        std::exception_ptr failure;
        ASSERT_TRUE(batch.fill(reader, failure));
        ASSERT_EQ(batch.size(), 5u);
        FrameCleaner cleaner(reader.format(), settings, rowFunctionsFor(bestIsa()));
        batch.clean(cleaner, reader);

        const std::size_t frameStart = input.header.empty() ? 0 : 6;
        for (std::size_t f = 0; f < 5; ++f) {
            const std::size_t at = input.header.size() + f * (frameStart + format.frameBytes) + frameStart;
            std::vector<std::uint8_t> expected(clip.begin() + at, clip.begin() + at + format.frameBytes);
            cleaner.clean(expected.data());
            const std::size_t cleaned = cleanedBytes(format);
            ASSERT_TRUE(std::equal(expected.begin(), expected.begin() + cleaned, batch.picture(f))) << "frame " << f;
        }
    }
}

TEST_F(BatchFromAFile, AFileThatShrankBeforeItsBatchWasCleanedFailsTheRead) {
    for (const Input& input : kInputs) {
        SCOPED_TRACE(input.name);
        const StreamFormat format = formatOf(input);
        write("clip", randomClip(input, format.frameBytes));
        InputFile file(path("clip"));
        FrameReader reader(file, rawGeometry(input));
        FrameBatch batch(reader.format());
        std::exception_ptr failure;
        ASSERT_TRUE(batch.fill(reader, failure));
        std::filesystem::resize_file(path("clip"), input.header.size());
        FrameCleaner cleaner(reader.format(), FilterSettings{40, 20, 0, 0}, rowFunctionsFor(bestIsa()));
        try {
            batch.clean(cleaner, reader);
            ADD_FAILURE() << "cleaned pictures the file no longer holds";
        } catch (const RunError& e) {
            EXPECT_EQ(e.message, "cannot read " + path("clip") + ": Input/output error");
        }
    }
}

// Gray frames end at the last luma byte, and this file's last frame ends a
// page: a read past it would fault. Every path cleans it from the mapping
// as from a pipe.
TEST_F(BatchFromAFile, EveryPathStopsAtTheLastLumaByteOfTheFile) {
    const std::string header = "YUV4MPEG2 W112 H146 Cmono\n";
    std::mt19937 rng(9);
    std::string clip = header + "FRAME\n";
    for (int i = 0; i < 112 * 146; ++i) clip += static_cast<char>(rng());
    ASSERT_EQ(clip.size() % 4096, 0u);
    write("gray.y4m", clip);
    ASSERT_EQ(run("quillane --quiet - piped.y4m < gray.y4m").status, 0);
    for (const Isa isa : availableIsas()) {
        const std::string name(isaName(isa));
        const CommandResult r = run("quillane --quiet --isa " + name + " gray.y4m mapped.y4m");
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(read("mapped.y4m"), read("piped.y4m")) << name;
    }
}

}  // namespace
}  // namespace quillane::test
