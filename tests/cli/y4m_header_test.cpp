/*
 * Checks parseY4mHeader and checkY4mFrameLine with tables of accepted and refused lines. Accepted
 * headers must give the size, the bytes per frame, the header kept unchanged, planar luma and
 * framed data. Refused headers must throw a RunError whose message contains the given text and no
 * control bytes. Frame-rate parsing and the tags allowed on FRAME lines are also covered.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "run_error.h"
#include "y4m_header.h"

namespace quillane::cli {
namespace {

struct AcceptedHeader {
    const char* line;
    std::uint32_t width, height;
    // Luma bytes plus two chroma planes, each rounded up to whole samples. For 420 at 5x3, each
    // plane is 3x2, giving 15 + 12 = 27.
    std::size_t frameBytes;
};

// 5x3 shows the rounding up of odd chroma sizes.
const AcceptedHeader kAccepted[] = {
    {"YUV4MPEG2 W5 H3\n", 5, 3, 15 + 2 * 3 * 2},
    {"YUV4MPEG2 W5 H3 C420jpeg\n", 5, 3, 15 + 2 * 3 * 2},
    {"YUV4MPEG2 W5 H3 C420paldv\n", 5, 3, 15 + 2 * 3 * 2},
    {"YUV4MPEG2 W5 H3 C420mpeg2\n", 5, 3, 15 + 2 * 3 * 2},
    {"YUV4MPEG2 W5 H3 C420\n", 5, 3, 15 + 2 * 3 * 2},
    {"YUV4MPEG2 W5 H3 C422\n", 5, 3, 15 + 2 * 3 * 3},
    {"YUV4MPEG2 W5 H3 C444\n", 5, 3, 15 * 3},
    {"YUV4MPEG2 W5 H3 C411\n", 5, 3, 15 + 2 * 2 * 3},
    {"YUV4MPEG2 W5 H3 Cmono\n", 5, 3, 15},
    {"YUV4MPEG2 C422 H2 F30000:1001 It A128:117 XYSCSS=422 W8\n", 8, 2, 16 + 2 * 4 * 2},
    {"YUV4MPEG2 W16384 H16384 Cmono\n", 16384, 16384, std::size_t{1} << 28},
    // As ffmpeg takes them: a CR before the newline, trailing spaces, a tag repeated with the same value.
    {"YUV4MPEG2 W24 H8 F25:1 C420\r\n", 24, 8, 192 + 2 * 12 * 4},
    {"YUV4MPEG2 W24 H8 C422 \n", 24, 8, 192 * 2},
    {"YUV4MPEG2 W24 H8 Cmono  \r\n", 24, 8, 192},
    {"YUV4MPEG2 W24 H8 W24 Cmono\n", 24, 8, 192},
};

TEST(Y4mHeader, AcceptsEveryEightBitColourSpaceAndKeepsTheLine) {
    for (const AcceptedHeader& c : kAccepted) {
        SCOPED_TRACE(c.line);
        const StreamFormat f = parseY4mHeader(c.line);
        EXPECT_EQ(f.width, c.width);
        EXPECT_EQ(f.height, c.height);
        EXPECT_EQ(f.frameBytes, c.frameBytes);
        // The line must be kept byte for byte, including a CR and trailing spaces.
        EXPECT_EQ(f.header, c.line);
        EXPECT_EQ(f.layout, LumaLayout::Planar);
        EXPECT_TRUE(f.framed);
    }
}

struct RefusedHeader {
    const char* line;
    const char* messagePart;
};

// 4294967296 is one past the largest 32-bit value. 16385x16384 is just over the 268435456-pixel
// limit, which the accepted 16384x16384 meets exactly.
const RefusedHeader kRefused[] = {
    {"YUV4MPEG2 W0 H2\n", "width of 0"},
    {"YUV4MPEG2 W2 H0\n", "height of 0"},
    {"YUV4MPEG2 W-2 H2\n", "bad width"},
    {"YUV4MPEG2 W2x H2\n", "bad width"},
    {"YUV4MPEG2 W4294967296 H2\n", "bad width"},
    {"YUV4MPEG2 W H2\n", "empty width"},
    {"YUV4MPEG2 W2\n", "lacks the width (W) or height (H)"},
    {"YUV4MPEG2 W16385 H16384\n", "larger than 268435456 pixels"},
    {"YUV4MPEG2 W65536 H65536\n", "larger than 268435456 pixels"},
    {"YUV4MPEG2 W2 H2 C420p20\n", "C420p20 does not have 8 to 16 bits per sample"},
    {"YUV4MPEG2 W2 H2 Cmono20\n", "convert with -pix_fmt yuv420p16le (or yuv422p16le, yuv444p16le, gray16le) before -f yuv4mpegpipe -strict -1"},
    {"YUV4MPEG2 W2 H2 C444alpha\n", "C444alpha carries an alpha plane, which is not supported: drop the alpha with -pix_fmt yuv444p"},
    {"YUV4MPEG2 W2 H2 Cyuyv\n", "unknown colour space Cyuyv; the colour spaces are C420jpeg"},
    {"YUV4MPEG2 W2 H2 Z7\n", "unknown YUV4MPEG2 header tag 'Z7'"},
    {"YUV4MPEG2 W2  H2\n", "empty tag"},
    {"YUV4MPEG2 W16 H2 C420 W24\n", "gives W twice, as 'W16' and 'W24'; keep one"},
    {"YUV4MPEG2 W8 H2 C444 C420\n", "gives C twice, as 'C444' and 'C420'"},
    {"YUV4MPEG2 W8 H2 F25:1 F30:1\n", "gives F twice"},
    // Control characters inside a tag are shown, not sent to the terminal.
    {"YUV4MPEG2 W8 H8\r C420\n", "bad height '8\\x0d'"},
    {"YUV4MPEG2 W8 H2 C420\x1b[2J\n", "unknown colour space C420\\x1b[2J"},
};

TEST(Y4mHeader, RefusesWithAMessageNamingTheFault) {
    for (const RefusedHeader& c : kRefused) {
        SCOPED_TRACE(c.line);
        try {
            parseY4mHeader(c.line);
            ADD_FAILURE() << "accepted";
        } catch (const RunError& e) {
            EXPECT_NE(e.message.find(c.messagePart), std::string::npos) << e.message;
            // No byte below 0x20 may reach the message, which is why the CR and escape cases must
            // appear as \x escapes.
            EXPECT_EQ(std::count_if(e.message.begin(), e.message.end(), [](unsigned char b) { return b < 0x20; }), 0);
        }
    }
}

TEST(Y4mHeader, FrameRateWhenTheHeaderGivesOne) {
    // The F tag is numerator:denominator. value_or(0) makes a missing rate fail the comparison.
    EXPECT_DOUBLE_EQ(parseY4mHeader("YUV4MPEG2 W8 H2 F30000:1001\n").frameRate.value_or(0), 30000.0 / 1001);
    EXPECT_DOUBLE_EQ(parseY4mHeader("YUV4MPEG2 F25:1 W8 H2\r\n").frameRate.value_or(0), 25);
    // A zero denominator, a missing colon or a non-numeric part must leave the rate empty rather
    // than refuse the header.
    for (const char* unknown : {"YUV4MPEG2 W8 H2\n", "YUV4MPEG2 W8 H2 F0:0\n", "YUV4MPEG2 W8 H2 F25\n", "YUV4MPEG2 W8 H2 F25:x\n"})
        EXPECT_FALSE(parseY4mHeader(unknown).frameRate) << unknown;
}

TEST(Y4mFrameLine, AcceptsInterlacingAndExtensionTagsOnly) {
    // Repeating an identical interlacing tag or an X tag is accepted, as are a trailing space and
    // a final CR.
    for (const char* line : {"FRAME\n", "FRAME Ib\n", "FRAME XA=1 XB\n", "FRAME \n", "FRAME\r\n", "FRAME Ib \r\n",
                             "FRAME Ib Ib\n", "FRAME XA=1 XA=2\n"})
        EXPECT_NO_THROW(checkY4mFrameLine(line, 0)) << line;
    // An unknown tag, an empty tag from a double space, conflicting interlacing tags and a CR
    // before other text are refused.
    for (const char* line : {"FRAME Q1\n", "FRAME X1  X2\n", "FRAME It Ib\n", "FRAME\rX\n"})
        EXPECT_THROW(checkY4mFrameLine(line, 0), RunError) << line;
}

}  // namespace
}  // namespace quillane::cli
