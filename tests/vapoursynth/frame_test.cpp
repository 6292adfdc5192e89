// The plugin in the real host, frames pulled one at a time: every format it
// takes at even, odd and tiny sizes, and each setting alone, against the
// test-side reference.

#include "host_fixture.h"

namespace quillane::vstest {
namespace {

// One 8-bit format to test: its family and the log2 chroma subsampling across and down.
struct Layout {
    const char* name;  // the host's name of the 8-bit format
    int family, subSamplingW, subSamplingH;
};
// Lets gtest print a case by its format name instead of as raw bytes.
void PrintTo(const Layout& c, std::ostream* os) { *os << c.name; }

// Gray plus six YUV subsamplings, from 4:4:4 down to 4:1:0 and 4:1:1.
const Layout kLayouts[] = {
    {"Gray8", vsapi::kGray, 0, 0},    {"YUV420P8", vsapi::kYuv, 1, 1}, {"YUV422P8", vsapi::kYuv, 1, 0},
    {"YUV444P8", vsapi::kYuv, 0, 0},  {"YUV410P8", vsapi::kYuv, 2, 2}, {"YUV411P8", vsapi::kYuv, 2, 0},
    {"YUV440P8", vsapi::kYuv, 0, 1},
};

class EachFormat : public HostTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(EachFormat, CleansTheLumaAndSharesTheChromaAtEachSize) {
    const Layout& layout = GetParam();
    char name[32] = {};
    const vsapi::VideoFormat format = videoFormat(api(), core(), layout.family, layout.subSamplingW,
                                                  layout.subSamplingH);
    // Checks that videoFormat built the format the case names, so a wrong subsampling pair fails
    // here before any frame is made.
    ASSERT_TRUE(api().getVideoFormatName(&format, name));
    EXPECT_STREQ(name, layout.name);
    // Odd where the chroma layout allows it: rounded down to whole chroma samples.
    const int oddWidth = 37 & ~((1 << layout.subSamplingW) - 1), oddHeight = 23 & ~((1 << layout.subSamplingH) - 1);
    // For YUV410P8 (subsampling 2 and 2), the odd size is 37 & ~3 = 36 by 23 & ~3 = 20; Gray8
    // keeps 37x23. At 4:1:0, 4x4 still holds one chroma sample (4 >> 2 = 1).
    const int sizes[][2] = {{64, 48}, {oddWidth, oddHeight}, {100, 12}, {4, 4}};
    for (const auto& size : sizes) {
        // Tags any failure inside the loop with the size being cleaned.
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        // Three frames each. With Settings{}, argumentsOf passes no optional argument, so the
        // plugin's own defaults are what the reference must match. An empty text means every frame
        // passed.
        EXPECT_EQ(cleanEachFrame(shape(layout.family, layout.subSamplingW, layout.subSamplingH, size[0], size[1], 3),
                                 Settings{}),
                  "");
    }
}

// Names each test after its format, for example
// VapourSynth/EachFormat.CleansTheLumaAndSharesTheChromaAtEachSize/YUV420P8.
INSTANTIATE_TEST_SUITE_P(VapourSynth, EachFormat, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

struct SettingCase {
    const char* name;
    Settings settings;
};
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

// Each case sets at most one field by designated initializer; the rest keep Settings' defaults,
// which argumentsOf leaves out of the call.
const SettingCase kSettings[] = {
    {"Defaults", {}},
    {"Strength0", {.strength = 0}},
    {"Strength16", {.strength = 16}},
    {"Strength128", {.strength = 128}},
    {"Threshold0", {.threshold = 0.0}},
    {"Threshold2_6", {.threshold = 2.6}},
    {"Threshold128", {.threshold = 128.0}},
    {"Type1Box", {.type = 1}},
    {"Type2Cross", {.type = 2}},
    {"Debug1Smoothed", {.debug = 1}},
    {"Debug2Detail", {.debug = 2}},
    {"Debug3Refined", {.debug = 3}},
    {"Debug4Cored", {.debug = 4}},
    {"Debug5Scaled", {.debug = 5}},
    {"Debug6Output", {.debug = 6}},
    {"DebugMinus1Output", {.debug = -1}},
};

class EachSetting : public HostTest, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(EachSetting, MatchesTheReference) {
    // Each setting runs on two clips: 4:2:0 at 74x40 with two frames, and gray at an odd 33x17
    // with a single frame.
    EXPECT_EQ(cleanEachFrame(shape(vsapi::kYuv, 1, 1, 74, 40, 2), GetParam().settings), "");
    EXPECT_EQ(cleanEachFrame(shape(vsapi::kGray, 0, 0, 33, 17, 1), GetParam().settings), "");
}

INSTANTIATE_TEST_SUITE_P(VapourSynth, EachSetting, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane::vstest
