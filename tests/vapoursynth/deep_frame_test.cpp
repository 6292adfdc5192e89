// Integer luma of 9 to 16 bits in the real host: every depth on GRAY and
// YUV420, the other chroma layouts at a few depths, odd and tiny sizes, and
// the settings and views at 10 and 16 bits, against the deep reference.

#include "host_fixture.h"

namespace quillane::vstest {
namespace {

// One host format: its family, the log2 chroma subsampling on each axis, and the bits per sample.
struct DeepLayout {
    const char* name;  // the host's name of the format
    int family, subSamplingW, subSamplingH, bits;
};
// Lets gtest print a failing parameter by its format name.
void PrintTo(const DeepLayout& c, std::ostream* os) { *os << c.name; }

// Gray and YUV420 at every depth from 9 to 16, and the 422, 444, 410 and 440 layouts at a few
// depths.
const DeepLayout kDeepLayouts[] = {
    {"Gray9", vsapi::kGray, 0, 0, 9},          {"Gray10", vsapi::kGray, 0, 0, 10},
    {"Gray11", vsapi::kGray, 0, 0, 11},        {"Gray12", vsapi::kGray, 0, 0, 12},
    {"Gray13", vsapi::kGray, 0, 0, 13},        {"Gray14", vsapi::kGray, 0, 0, 14},
    {"Gray15", vsapi::kGray, 0, 0, 15},        {"Gray16", vsapi::kGray, 0, 0, 16},
    {"YUV420P9", vsapi::kYuv, 1, 1, 9},        {"YUV420P10", vsapi::kYuv, 1, 1, 10},
    {"YUV420P11", vsapi::kYuv, 1, 1, 11},      {"YUV420P12", vsapi::kYuv, 1, 1, 12},
    {"YUV420P13", vsapi::kYuv, 1, 1, 13},      {"YUV420P14", vsapi::kYuv, 1, 1, 14},
    {"YUV420P15", vsapi::kYuv, 1, 1, 15},      {"YUV420P16", vsapi::kYuv, 1, 1, 16},
    {"YUV422P10", vsapi::kYuv, 1, 0, 10},      {"YUV422P16", vsapi::kYuv, 1, 0, 16},
    {"YUV444P12", vsapi::kYuv, 0, 0, 12},      {"YUV444P16", vsapi::kYuv, 0, 0, 16},
    {"YUV410P10", vsapi::kYuv, 2, 2, 10},      {"YUV440P14", vsapi::kYuv, 0, 1, 14},
};

class EachDeepFormat : public HostTest, public ::testing::WithParamInterface<DeepLayout> {};

TEST_P(EachDeepFormat, CleansTheLumaAtItsDepthAndSharesTheChroma) {
    const DeepLayout& layout = GetParam();
    // An 8x8 one-frame probe. A table entry whose name or sample size disagrees with the host
    // fails here, before any luma is compared.
    const ClipShape probe = shape(layout.family, layout.subSamplingW, layout.subSamplingH, 8, 8, 1, layout.bits);
    char name[32] = {};
    ASSERT_TRUE(api().getVideoFormatName(&probe.format, name));
    EXPECT_STREQ(name, layout.name);
    EXPECT_EQ(probe.format.bytesPerSample, 2);
    // Rounds 37x23 down to a multiple of the chroma subsampling so the host accepts the size. For
    // 420 this gives 36x22, for 410 it gives 36x20, and Gray keeps 37x23.
    const int oddWidth = 37 & ~((1 << layout.subSamplingW) - 1), oddHeight = 23 & ~((1 << layout.subSamplingH) - 1);
    // A comfortable size, the odd one, a wide short strip and a tiny 4x4, each over three frames.
    const int sizes[][2] = {{64, 48}, {oddWidth, oddHeight}, {100, 12}, {4, 4}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        // The default Settings here, so only the depth and size vary; an empty message means every
        // frame matched.
        EXPECT_EQ(cleanEachFrame(shape(layout.family, layout.subSamplingW, layout.subSamplingH, size[0], size[1], 3,
                                       layout.bits),
                                 Settings{}),
                  "");
    }
}

INSTANTIATE_TEST_SUITE_P(VapourSynth, EachDeepFormat, ::testing::ValuesIn(kDeepLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

struct DeepSetting {
    const char* name;
    Settings settings;
};
void PrintTo(const DeepSetting& c, std::ostream* os) { *os << c.name; }

// Each entry moves one field away from the Settings defaults (strength 11, threshold 1.0, type 0,
// debug 0).
const DeepSetting kDeepSettings[] = {
    {"Strength0", {.strength = 0}},          {"Strength128", {.strength = 128}},
    {"Threshold0", {.threshold = 0.0}},      {"Threshold2_6", {.threshold = 2.6}},
    {"Threshold128", {.threshold = 128.0}},  {"Type1Box", {.type = 1}},
    {"Type2Cross", {.type = 2}},             {"Debug1Smoothed", {.debug = 1}},
    {"Debug2Detail", {.debug = 2}},          {"Debug3Refined", {.debug = 3}},
    {"Debug4Cored", {.debug = 4}},           {"Debug5Scaled", {.debug = 5}},
};

class EachDeepSetting : public HostTest, public ::testing::WithParamInterface<DeepSetting> {};

TEST_P(EachDeepSetting, MatchesTheDeepReferenceAtTenAndSixteenBits) {
    for (const int bits : {10, 16}) {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        // Odd sizes such as 33x17 are only possible for Gray, which has no subsampling; YUV420
        // needs even sizes, hence 74x40.
        EXPECT_EQ(cleanEachFrame(shape(vsapi::kYuv, 1, 1, 74, 40, 2, bits), GetParam().settings), "");
        EXPECT_EQ(cleanEachFrame(shape(vsapi::kGray, 0, 0, 33, 17, 1, bits), GetParam().settings), "");
    }
}

INSTANTIATE_TEST_SUITE_P(VapourSynth, EachDeepSetting, ::testing::ValuesIn(kDeepSettings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillane::vstest
