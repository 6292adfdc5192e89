/*
 * Runs the quillane command on small Cmono and raw YUY2 inputs whose rows alternate 180 and 60.
 * Each field of such a frame is flat while the whole frame is not, so field cleaning and
 * whole-frame cleaning can be told apart by whether those rows come back untouched. The mode is
 * chosen by the stream's interlacing tag, by per-frame tags in mixed streams, or by the --fields
 * option, and the --stats output on stderr names it. A further test cleans each field as a picture
 * of its own. It then checks that a frame cleaned as fields equals those two results woven back
 * together, at 8 and 10 bits.
 */
#include <gtest/gtest.h>

#include <random>
#include <tuple>

#include "command_runner.h"

namespace quillane::test {
namespace {

using Fields = CommandTest;

constexpr int kWidth = 32;

// Cmono frames, so the picture is the luma alone.
std::string monoHeader(int height, const std::string& interlacing, const std::string& colour = "Cmono") {
    // An empty interlacing leaves the tag out, which gives the header of the "no tag" case.
    return "YUV4MPEG2 W" + std::to_string(kWidth) + " H" + std::to_string(height) + " F25:1" +
           (interlacing.empty() ? "" : " " + interlacing) + " " + colour + "\n";
}

// Rows of 180 and 60 by turns: each field flat, the frame not.
std::string alternatingRows(int height) {
    std::string luma;
    // Even rows, counting from 0, are 180 and odd rows 60. Cmono has one byte per sample, so 8
    // rows make 8 × 32 = 256 bytes.
    for (int y = 0; y < height; ++y) luma += std::string(kWidth, static_cast<char>(y % 2 == 0 ? 180 : 60));
    return luma;
}

// The luma of the first frame of a one-frame Cmono stream.
std::string lumaOf(const std::string& stream) { return stream.substr(stream.find('\n', stream.find("FRAME")) + 1); }

TEST_F(Fields, EachFieldIsCleanedAloneWhenTheStreamOrTheUserSaysSo) {
    const std::string rows = alternatingRows(8);
    const struct {
        const char* name;
        std::string header;  // empty: raw YUY2
        std::string frameTags;
        const char* options;
        // When true, the row pattern must come through unchanged and stderr must say "as fields".
        // When false, the rows must blend and stderr must say "whole frames".
        bool asFields;
    } cases[] = {
        {"top field first", monoHeader(8, "It"), "", "", true},
        {"bottom field first", monoHeader(8, "Ib"), "", "", true},
        {"progressive", monoHeader(8, "Ip"), "", "", false},
        {"no tag", monoHeader(8, ""), "", "", false},
        {"top field first, off", monoHeader(8, "It"), "", "--fields off", false},
        {"progressive, on", monoHeader(8, "Ip"), "", "--fields on", true},
        {"mixed, an interlaced frame", monoHeader(8, "Im"), " Itii", "", true},
        {"mixed, a progressive frame", monoHeader(8, "Im"), " Itpp", "", false},
        {"mixed, an untagged frame", monoHeader(8, "Im"), "", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Frame tags carry their own leading space, so the line reads "FRAME Itii" or just
        // "FRAME".
        write("in.y4m", c.header + "FRAME" + c.frameTags + "\n" + rows);
        const CommandResult r = run(std::string("quillane --stats ") + c.options + " in.y4m out.y4m");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string out = lumaOf(read("out.y4m"));
        if (c.asFields) {
            EXPECT_EQ(out, rows) << "a flat field stays flat";
            EXPECT_NE(r.err.find(", as fields ("), std::string::npos) << r.err;
        } else {
            // The fields blend: the 180 rows come out as 148 and the 60 rows as 91.
            EXPECT_EQ(static_cast<unsigned char>(out[3 * kWidth]), 91);
            // Row 3 is a 60 row and row 4 a 180 row, so one check lands on each kind of row.
            EXPECT_EQ(static_cast<unsigned char>(out[4 * kWidth]), 148);
            EXPECT_NE(r.err.find(", whole frames ("), std::string::npos) << r.err;
        }
    }
}

TEST_F(Fields, RawCapturesAreCleanedAsFieldsWhenAsked) {
    // Packed YUY2, 16x8: the luma in the even bytes, rows of 180 and 60.
    std::string frame;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) frame += std::string{static_cast<char>(y % 2 == 0 ? 180 : 60), '\x80'};
    write("in.yuy2", frame);
    ASSERT_EQ(run("quillane --quiet --raw 16x8 --fields on in.yuy2 fields.yuy2").status, 0);
    EXPECT_EQ(read("fields.yuy2"), frame);
    ASSERT_EQ(run("quillane --quiet --raw 16x8 in.yuy2 whole.yuy2").status, 0);
    // Without --fields the alternating rows blend, so the output differs from the input.
    EXPECT_NE(read("whole.yuy2"), frame) << "raw input says nothing of fields: auto cleans whole frames";
}

// A frame cleaned as fields is its two fields cleaned as pictures of their own, at every depth.
TEST_F(Fields, FieldsAreCleanedAsThePicturesTheyMake) {
    std::mt19937 rng(7);
    // Cmono10 samples take two bytes, low byte first, as written below. The value top is the
    // largest sample the depth holds.
    for (const auto& [colour, sampleBytes, top] : {std::tuple{"Cmono", 1, 255}, std::tuple{"Cmono10", 2, 1023}}) {
        const std::size_t rowBytes = static_cast<std::size_t>(kWidth) * sampleBytes;
        // Heights 10, 11 and 1 give equal fields, a top field one row longer, and an empty bottom
        // field.
        for (const int height : {10, 11, 1}) {
            SCOPED_TRACE(std::string(colour) + ", " + std::to_string(height) + " rows");
            std::string luma;
            for (int i = 0; i < kWidth * height; ++i) {
                const unsigned sample = rng() % (top + 1);
                luma += static_cast<char>(sample & 0xFF);
                if (sampleBytes == 2) luma += static_cast<char>(sample >> 8);
            }
            write("in.y4m", monoHeader(height, "It", colour) + "FRAME\n" + luma);
            ASSERT_EQ(run("quillane --quiet --type 2 --strength 20 in.y4m out.y4m").status, 0);
            std::string expected(luma.size(), '\0');
            for (int field = 0; field < 2; ++field) {
                // Field 0 takes the even rows and field 1 the odd ones. For example, 11 rows give
                // 6 and 5, and 1 row gives 1 and 0; an empty field is skipped.
                const int rows = (height + 1 - field) / 2;
                if (rows == 0) continue;
                std::string picture;
                for (int y = field; y < height; y += 2) picture += luma.substr(y * rowBytes, rowBytes);
                write("field.y4m", monoHeader(rows, "Ip", colour) + "FRAME\n" + picture);
                ASSERT_EQ(run("quillane --quiet --type 2 --strength 20 field.y4m field.out").status, 0);
                const std::string cleaned = lumaOf(read("field.out"));
                for (int i = 0; i < rows; ++i)
                    expected.replace((2 * i + field) * rowBytes, rowBytes, cleaned.substr(i * rowBytes, rowBytes));
            }
            EXPECT_EQ(lumaOf(read("out.y4m")), expected);
        }
    }
}

TEST_F(Fields, SummaryCountsTheFramesCleanedAsFieldsInAMixedStream) {
    const std::string rows = alternatingRows(4);
    write("in.y4m", monoHeader(4, "Im") + "FRAME Itii\n" + rows + "FRAME Itpp\n" + rows + "FRAME Ibii\n" + rows);
    const CommandResult r = run("quillane --stats in.y4m out.y4m");
    ASSERT_EQ(r.status, 0);
    // rfind from position 0 matches only at the start, so this checks that stderr begins with the
    // summary.
    EXPECT_EQ(r.err.rfind("quillane: 3 frames in ", 0), 0u) << r.err;
    // Itii and Ibii are interlaced and Itpp is progressive, so 2 of the 3 frames are cleaned as
    // fields.
    EXPECT_NE(r.err.find(" s, 2 as fields ("), std::string::npos) << r.err;
}

TEST_F(Fields, UnknownChoiceIsRefused) {
    write("in.y4m", monoHeader(2, "It") + "FRAME\n" + alternatingRows(2));
    const CommandResult r = run("quillane --fields both in.y4m out.y4m");
    // An unknown --fields value ends the run with status 2, and the message lists the accepted
    // choices.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--fields takes auto, on or off, not 'both'"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace quillane::test
