// Each refusal as the real host reports it to a script: bad settings in the
// order they are tested, the processor, and every clip the filter does not take.

#include "filter_settings.h"
#include "host_fixture.h"
#include "plugin_contract.h"

namespace quillane::vstest {
namespace {

struct SettingRefusal {
    const char* name;
    std::vector<Argument> arguments;
    const char* message;
};
// Lets googletest print a failing case by its name instead of its raw bytes.
void PrintTo(const SettingRefusal& c, std::ostream* os) { *os << c.name; }

// StrengthBeyond32Bits uses 1 << 40, which fits the host's 64-bit integer but not 32 bits. The NaN
// threshold is a value for which every ordered comparison is false. The last two rows set two bad
// settings at once and expect the earlier one's message, which pins the order as strength,
// threshold, type.
const SettingRefusal kSettingRefusals[] = {
    {"StrengthBelow", {{"strength", -1LL}}, kMessageStrength},
    {"StrengthAbove", {{"strength", 129LL}}, kMessageStrength},
    {"StrengthBeyond32Bits", {{"strength", 1LL << 40}}, kMessageStrength},
    {"ThresholdBelow", {{"threshold", -0.01}}, kMessageThreshold},
    {"ThresholdAbove", {{"threshold", 128.01}}, kMessageThreshold},
    {"ThresholdNotANumber", {{"threshold", __builtin_nan("")}}, kMessageThreshold},
    {"TypeBelow", {{"type", -1LL}}, kMessageType},
    {"TypeAbove", {{"type", 3LL}}, kMessageType},
    {"StrengthBeforeType", {{"strength", 200LL}, {"type", 7LL}}, kMessageStrength},
    {"ThresholdBeforeType", {{"threshold", 200.0}, {"type", 9LL}}, kMessageThreshold},
};

class EachSettingRefusal : public HostTest, public ::testing::WithParamInterface<SettingRefusal> {};

TEST_P(EachSettingRefusal, GivesItsSentence) {
    // A 64x48 YUV 4:2:0 clip that is otherwise accepted, so only the setting can cause the
    // refusal.
    EXPECT_EQ(refusal(shape(vsapi::kYuv, 1, 1, 64, 48), GetParam().arguments), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(VapourSynth, EachSettingRefusal, ::testing::ValuesIn(kSettingRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

struct ClipRefusal {
    const char* name;
    int family, subSamplingW, subSamplingH, bits, sampleType;
    int width, height;
    const char* message;
};
void PrintTo(const ClipRefusal& c, std::ostream* os) { *os << c.name; }

// The RGB messages add a matrix_s to their suggested conversion and the others do not. Float
// formats are pointed to 16-bit integer of the same layout, and 20 bits to 16. The two 1 << 30
// square cases expect the same memory message at 8 and at 16 bits.
const ClipRefusal kClipRefusals[] = {
    {"Rgb24", vsapi::kRgb, 0, 0, 8, vsapi::kInteger, 64, 48,
     "QUILLANE:got RGB24, takes 8- to 16-bit integer GRAY or YUV; "
     "convert with core.resize.Point(clip, format=vs.YUV444P8, matrix_s=\"709\")."},
    {"Rgb30", vsapi::kRgb, 0, 0, 10, vsapi::kInteger, 64, 48,
     "QUILLANE:got RGB30, takes 8- to 16-bit integer GRAY or YUV; "
     "convert with core.resize.Point(clip, format=vs.YUV444P10, matrix_s=\"709\")."},
    {"RgbFloat", vsapi::kRgb, 0, 0, 32, vsapi::kFloat, 64, 48,
     "QUILLANE:got RGBS, takes 8- to 16-bit integer GRAY or YUV; "
     "convert with core.resize.Point(clip, format=vs.YUV444P16, matrix_s=\"709\")."},
    {"Yuv444Float", vsapi::kYuv, 0, 0, 32, vsapi::kFloat, 64, 48,
     "QUILLANE:got YUV444PS, takes 8- to 16-bit integer GRAY or YUV; "
     "convert with core.resize.Point(clip, format=vs.YUV444P16)."},
    {"Yuv420HalfFloat", vsapi::kYuv, 1, 1, 16, vsapi::kFloat, 64, 48,
     "QUILLANE:got YUV420PH, takes 8- to 16-bit integer GRAY or YUV; "
     "convert with core.resize.Point(clip, format=vs.YUV420P16)."},
    {"GrayFloat", vsapi::kGray, 0, 0, 32, vsapi::kFloat, 64, 48,
     "QUILLANE:got GrayS, takes 8- to 16-bit integer GRAY or YUV; "
     "convert with core.resize.Point(clip, format=vs.GRAY16)."},
    {"Yuv420TwentyBits", vsapi::kYuv, 1, 1, 20, vsapi::kInteger, 64, 48,
     "QUILLANE:got YUV420P20, takes 8- to 16-bit integer GRAY or YUV; "
     "convert with core.resize.Point(clip, format=vs.YUV420P16)."},
    {"VaryingFormat", vsapi::kUndefinedFamily, 0, 0, 0, 0, 64, 48,
     "QUILLANE:got a clip whose format varies, takes 8- to 16-bit integer GRAY or YUV; "
     "convert with core.resize.Point(clip, format=vs.YUV420P8)."},
    {"VaryingSize", vsapi::kYuv, 1, 1, 8, vsapi::kInteger, 0, 0,
     "QUILLANE:got a clip whose size varies, takes one size; convert with core.resize.Point(clip, width=W, height=H)."},
    {"TooLarge", vsapi::kGray, 0, 0, 8, vsapi::kInteger, 1 << 30, 1 << 30,
     "QUILLANE:not enough memory for a 1073741824x1073741824 clip."},
    {"TooLargeAtSixteenBits", vsapi::kGray, 0, 0, 16, vsapi::kInteger, 1 << 30, 1 << 30,
     "QUILLANE:not enough memory for a 1073741824x1073741824 clip."},
};

class EachClipRefusal : public HostTest, public ::testing::WithParamInterface<ClipRefusal> {};

// The clip is tested before the settings: bad ones beside it change nothing.
TEST_P(EachClipRefusal, GivesItsSentenceBeforeAnySetting) {
    const ClipRefusal& c = GetParam();
    // For VaryingFormat, shape is not called and the clip keeps ClipShape's default format and one
    // frame.
    ClipShape clip{};
    if (c.family != vsapi::kUndefinedFamily)
        clip = shape(c.family, c.subSamplingW, c.subSamplingH, c.width, c.height, 1, c.bits, c.sampleType);
    // The sizes are written after shape() so that the zeros of VaryingSize and the 1 << 30 sizes
    // reach the clip exactly as listed.
    clip.width = c.width;
    clip.height = c.height;
    EXPECT_EQ(refusal(clip, {}), c.message);
    // Strength 500 and type 9 are both refused settings; getting the clip's message anyway shows
    // the clip is checked first.
    EXPECT_EQ(refusal(clip, {{"strength", 500LL}, {"type", 9LL}}), c.message);
}

INSTANTIATE_TEST_SUITE_P(VapourSynth, EachClipRefusal, ::testing::ValuesIn(kClipRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// A fake leaf 1: EDX bit 26 (SSE2) set and ECX holding only bit 0 (SSE3), so ECX bit 19, SSE4.1,
// reads as absent.
bool withoutSse41(CpuIdLeaf1& leaf) {
    leaf.edx = 1u << 26;
    leaf.ecx = 1u;
    return true;
}

class ProcessorRefusal : public HostTest {};

TEST_F(ProcessorRefusal, ComesBeforeTheSettingsAndOnlyWithoutSse41) {
    const ClipShape clip = shape(vsapi::kYuv, 1, 1, 64, 48);
    // Loading the plugin into the host has put it in this process: its test hook is reachable.
    ASSERT_TRUE(setPluginCpuIdReader(&withoutSse41));
    // Both refusals are taken while the fake reader is in place, and the reader is restored before
    // any check.
    const std::string plain = refusal(clip, {}), withBadSettings = refusal(clip, {{"strength", 500LL}});
    ASSERT_TRUE(setPluginCpuIdReader(nullptr));
    EXPECT_EQ(plain, kMessageProcessor);
    EXPECT_EQ(withBadSettings, kMessageProcessor);
    // With the real reader back, the same clip gives no refusal, so the messages above came from
    // the fake reader alone.
    EXPECT_EQ(refusal(clip, {}), "");
}

}  // namespace
}  // namespace quillane::vstest
