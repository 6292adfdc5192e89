// Batches read from a file: every picture comes out as cleaning a copy in
// place makes it, a read failure ends a batch after the frames before it,
// and a picture that fills its batch alone is cleaned without reading past
// it.

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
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
        FrameCleaner cleaner(reader.format(), settings, kernelsFor(bestIsa()));
        batch.clean(cleaner);

        const std::size_t frameStart = input.header.empty() ? 0 : 6;
        for (std::size_t f = 0; f < 5; ++f) {
            const std::size_t at = input.header.size() + f * (frameStart + format.frameBytes) + frameStart;
            std::vector<std::uint8_t> expected(clip.begin() + at, clip.begin() + at + format.frameBytes);
            cleaner.clean(expected.data());
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), batch.picture(f))) << "frame " << f;
        }
    }
}

TEST_F(BatchFromAFile, AReadFailureEndsTheBatchAfterTheFramesBeforeIt) {
    for (const Input& input : kInputs) {
        SCOPED_TRACE(input.name);
        const StreamFormat format = formatOf(input);
        const std::string clip = randomClip(input, format.frameBytes);
        write("clip", clip.substr(0, clip.size() - format.frameBytes / 2));  // frame 4 is cut in half
        InputFile file(path("clip"));
        FrameReader reader(file, rawGeometry(input));
        FrameBatch batch(reader.format());
        std::exception_ptr failure;
        ASSERT_TRUE(batch.fill(reader, failure));
        EXPECT_EQ(batch.size(), 4u);
        ASSERT_TRUE(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const RunError& e) {
            EXPECT_NE(e.message.find("ends inside frame 4"), std::string::npos) << e.message;
        }
        EXPECT_FALSE(batch.fill(reader, failure)) << "nothing is left after the cut";
    }
}

// Gray frames end at the last luma byte, and a frame over 256 KiB fills its
// batch alone: a read past it leaves the buffer (the sanitizers' build
// catches it). Every path cleans it from a file as from a pipe.
TEST_F(BatchFromAFile, EveryPathStopsAtTheLastLumaByteOfTheBatch) {
    const std::string header = "YUV4MPEG2 W600 H500 Cmono\n";
    ASSERT_EQ(FrameBatch::framesFor(600 * 500), 1u);
    std::mt19937 rng(9);
    std::string clip = header + "FRAME\n";
    for (int i = 0; i < 600 * 500; ++i) clip += static_cast<char>(rng());
    write("gray.y4m", clip);
    ASSERT_EQ(run("quillane --quiet - piped.y4m < gray.y4m").status, 0);
    for (const Isa isa : availableIsas()) {
        const std::string name(isaName(isa));
        const CommandResult r = run("quillane --quiet --isa " + name + " gray.y4m from-file.y4m");
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        EXPECT_EQ(read("from-file.y4m"), read("piped.y4m")) << name;
    }
}

}  // namespace
}  // namespace quillane::test
