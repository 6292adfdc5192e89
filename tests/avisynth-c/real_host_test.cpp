// The module in the real AviSynth+ core: every accepted format, the
// settings, the refusals as the host reports them, and frames on 4 threads.

#include <dlfcn.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "cpu_id_source.h"
#include "pattern_source.h"
#include "plugin_contract.h"
#include "real_host_fixture.h"

namespace quillane::test {
namespace {

struct FormatCase {
    const char* pixelType;
    int width, height;
};

// Gives parameterised test names such as YV12_70x30.
std::string formatName(const ::testing::TestParamInfo<FormatCase>& info) {
    return std::string(info.param.pixelType) + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.pixelType << ' ' << c.width << 'x' << c.height; }

// Only YUY2 is marked packed for the checker; every other format listed here is planar.
ClipShape shapeOf(const FormatCase& c) { return {c.width, c.height, std::string(c.pixelType) == "YUY2"}; }

class AcceptedFormat : public RealHost, public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override { startHost(); }
};

// Even sizes, and odd ones (or widths that end inside a block) as far as the
// format's subsampling allows; a clip narrower than a block stays unchanged.
const FormatCase kFormats[] = {
    {"YUY2", 64, 48}, {"YUY2", 38, 29}, {"Y8", 64, 48},    {"Y8", 37, 29},   {"Y8", 5, 3},
    {"YV12", 64, 48}, {"YV12", 70, 30}, {"I420", 64, 48},  {"I420", 70, 30}, {"YV16", 64, 48},
    {"YV16", 38, 29}, {"YV24", 64, 48}, {"YV24", 37, 29},  {"YV411", 64, 48}, {"YV411", 36, 29},
};

// Pulls three frames in order and checks each against the reference for strength 11, threshold
// 1.0, type 0 and debug 0, which the test expects a call with no arguments to give; size and frame
// count must pass through unchanged.
TEST_P(AcceptedFormat, FramesPulledOneByOneMatchTheReference) {
    const FormatCase& c = GetParam();
    constexpr int kFrames = 3;
    std::string error;
    ClipRef clip(api(), filtered(c.pixelType, c.width, c.height, kFrames, "source.Quillane()", error));
    ASSERT_TRUE(clip) << error;
    const AVS_VideoInfo& vi = *api().getVideoInfo(clip.get());
    EXPECT_EQ(vi.width, c.width);
    EXPECT_EQ(vi.height, c.height);
    EXPECT_EQ(vi.num_frames, kFrames);
    for (int n = 0; n < kFrames; ++n) {
        FrameRef frame(api(), api().getFrame(clip.get(), n));
        // On a null frame the clip's own error text is shown.
        ASSERT_TRUE(frame) << api().clipGetError(clip.get());
        EXPECT_EQ(checkFrame(api(), session().env(), frame.get(), shapeOf(c), n, settings(11, 1.0f, 0, 0)), "")
            << "frame " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(RealHost, AcceptedFormat, ::testing::ValuesIn(kFormats), formatName);

class Setting : public RealHost, public ::testing::TestWithParam<SettingsCase> {
protected:
    void SetUp() override { startHost(); }
};

// Threshold reaches FilterSettings multiplied by four and truncated: 0.3 gives 1, 3.5 gives 14,
// 128 gives 512. The 0 and 128 cases sit on the ends of the accepted ranges, and debug 99 and -1
// must still be accepted.
const SettingsCase kSettings[] = {
    {"strength0", "strength=0", 0, 1.0f, 0, 0},
    {"strength40", "strength=40", 40, 1.0f, 0, 0},
    {"strength128", "strength=128", 128, 1.0f, 0, 0},
    {"threshold0", "threshold=0.0", 11, 0.0f, 0, 0},
    {"thresholdInt2", "threshold=2", 11, 2.0f, 0, 0},
    {"threshold0_3", "threshold=0.3", 11, 0.3f, 0, 0},
    {"threshold128", "threshold=128", 11, 128.0f, 0, 0},
    {"type1", "type=1", 11, 1.0f, 1, 0},
    {"type2", "type=2", 11, 1.0f, 2, 0},
    {"debug1", "debug=1", 11, 1.0f, 0, 1},
    {"debug2", "debug=2", 11, 1.0f, 0, 2},
    {"debug3", "debug=3", 11, 1.0f, 0, 3},
    {"debug4", "debug=4", 11, 1.0f, 0, 4},
    {"debug5", "debug=5", 11, 1.0f, 0, 5},
    {"debug99", "debug=99", 11, 1.0f, 0, 99},
    {"debugMinus1", "debug=-1", 11, 1.0f, 0, -1},
    {"positional", "24, 3.5, 2, 4", 24, 3.5f, 2, 4},
};

// Each on planar and packed input.
TEST_P(Setting, GivesTheReferenceOnYv12AndYuy2) {
    const SettingsCase& s = GetParam();
    // Frame 1 of a two-frame 70x30 clip, once planar YV12 and once packed YUY2.
    for (const FormatCase& c : {FormatCase{"YV12", 70, 30}, FormatCase{"YUY2", 70, 30}}) {
        std::string error;
        ClipRef clip(api(), filtered(c.pixelType, c.width, c.height, 2,
                                     std::string("source.Quillane(") + s.arguments + ")", error));
        ASSERT_TRUE(clip) << error;
        FrameRef frame(api(), api().getFrame(clip.get(), 1));
        EXPECT_EQ(checkFrame(api(), session().env(), frame.get(), shapeOf(c), 1,
                             settings(s.strength, s.threshold, s.type, s.debug)),
                  "")
            << c.pixelType;
    }
}

INSTANTIATE_TEST_SUITE_P(RealHost, Setting, ::testing::ValuesIn(kSettings),
                         [](const auto& info) { return std::string(info.param.name); });

class Refusal : public RealHost, public ::testing::Test {
protected:
    void SetUp() override { startHost(); }

    // The host's text for a script over a 64x48 source of this format.
    std::string errorOf(const char* pixelType, const std::string& script) {
        std::string error;
        // The refusal is expected when the script is evaluated, so the clip must be null and the
        // host's text comes back through error.
        ClipRef clip(api(), filtered(pixelType, 64, 48, 1, script, error));
        EXPECT_FALSE(clip) << script << " was accepted";
        return error;
    }
};

// The host reports a script error as the filter's text and then where in
// the script it arose.
::testing::AssertionResult reportsFirst(const std::string& reported, const std::string& message) {
    // Accepts the message on its own or followed by a newline and the host's location lines. For
    // example, "X." matches "X.\nline 1" but not "X. more".
    if (reported.compare(0, message.size(), message) == 0 &&
        (reported.size() == message.size() || reported[message.size()] == '\n'))
        return ::testing::AssertionSuccess() << reported;
    return ::testing::AssertionFailure() << "the host reported \"" << reported << "\", not \"" << message << "\"";
}

// Each case reports only the first setting that fails: strength is checked before threshold and
// threshold before type, so strength=200 with type=7 reports strength.
TEST_F(Refusal, SettingsInTheOrderOfTheTwoFiveModule) {
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"strength=-1", "QUILLANE:strength must be 0 to 128."},
        {"strength=129", "QUILLANE:strength must be 0 to 128."},
        {"strength=200, type=7", "QUILLANE:strength must be 0 to 128."},
        {"threshold=-0.01", "QUILLANE:threshold must be 0 to 128."},
        {"threshold=128.01, type=3", "QUILLANE:threshold must be 0 to 128."},
        {"type=-1", "QUILLANE:type must be 0 to 2."},
        {"type=3", "QUILLANE:type must be 0 to 2."},
    };
    for (const auto& c : cases) {
        const std::string reported = errorOf("YV12", std::string("source.Quillane(") + c.arguments + ")");
        EXPECT_TRUE(reportsFirst(reported, c.message)) << c.arguments;
        // Prints the host's full text, location lines included, into the test log.
        std::printf("Quillane(%s): %s\n", c.arguments, reported.c_str());
    }
}

// The module's test hook, reached in the copy the host loaded.
using SetCpuIdReader = CpuIdReader (*)(CpuIdReader);

// Stands in for the processor query: ecx has only bit 0 set, so no SSE4.1 is reported, and true
// marks the read as successful.
bool readProcessorWithoutSse41(CpuIdLeaf1& leaf) {
    leaf.ecx = 1u;  // SSE3 only
    leaf.edx = 1u << 26;
    return true;
}

TEST_F(Refusal, ProcessorBeforeSettingsAndFormatFirst) {
    // RTLD_NOLOAD returns a handle only to a copy already loaded, so the hook reaches the module
    // instance the host runs; the dlclose below drops the reference this call took.
    void* module = dlopen(modulePath(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(module, nullptr) << "the host has not loaded " << modulePath();
    auto setReader = reinterpret_cast<SetCpuIdReader>(dlsym(module, "QuillaneSetCpuIdReader"));
    ASSERT_NE(setReader, nullptr);
    // The previous reader is kept and restored before any check, so later tests see the real
    // processor again.
    const CpuIdReader previous = setReader(&readProcessorWithoutSse41);
    // strength=200 is invalid too: YV12 shows that the processor check runs before the settings
    // checks, and RGB32 shows that the format check runs before the processor check.
    const std::string processor = errorOf("YV12", "source.Quillane(strength=200)");
    const std::string format = errorOf("RGB32", "source.Quillane(strength=200)");
    setReader(previous);
    dlclose(module);
    EXPECT_TRUE(reportsFirst(processor, kMessageProcessor));
    std::printf("without SSE4.1, Quillane(strength=200): %s\n", processor.c_str());
    // rfind from position 0 checks that the text starts with this prefix.
    EXPECT_EQ(format.rfind("QUILLANE:the clip is 8-bit packed RGB with alpha,", 0), 0u) << format;
}

TEST_F(Refusal, AClipTooLargeForMemory) {
    // The source only claims a 2147483000x2147483000 size, so the refusal has to come while the
    // script is evaluated, before any frame exists.
    AVS_Clip* source = makeOversizedSource(session(), 2147483000, 2147483000);
    ASSERT_NE(source, nullptr);
    session().setClip("source", source);
    api().releaseClip(source);
    std::string error;
    ClipRef clip(api(), session().eval("source.Quillane()", error));
    EXPECT_FALSE(clip);
    EXPECT_TRUE(reportsFirst(error, "QUILLANE:not enough memory for a 2147483000x2147483000 clip."));
    std::printf("a 2147483000x2147483000 clip: %s\n", error.c_str());
}

struct FormatRefusal {
    const char* pixelType;
    const char* message;
};

// Formats the host can make that the filter does not take, each refused
// with a conversion that, applied, makes the clip acceptable.
TEST_F(Refusal, EveryOtherFormatNamesItselfAndItsConversion) {
    const FormatRefusal cases[] = {
        {"YUV444PS", "QUILLANE:the clip is 32-bit float YUV 4:4:4, and Quillane takes 8- to 16-bit YUV or Y: convert "
                     "it with ConvertBits(16) first."},
        {"Y32", "QUILLANE:the clip is 32-bit float Y, and Quillane takes 8- to 16-bit YUV or Y: convert it with "
                "ConvertBits(16) first."},
        {"YUVA420", "QUILLANE:the clip is 8-bit YUV 4:2:0 with alpha, and Quillane takes 8- to 16-bit YUV or Y: "
                    "convert it with RemoveAlphaPlane() first."},
        {"YUVA444P10", "QUILLANE:the clip is 10-bit YUV 4:4:4 with alpha, and Quillane takes 8- to 16-bit YUV or Y: "
                       "convert it with RemoveAlphaPlane() first."},
        {"YUVA422PS", "QUILLANE:the clip is 32-bit float YUV 4:2:2 with alpha, and Quillane takes 8- to 16-bit YUV "
                      "or Y: convert it with ConvertBits(16).RemoveAlphaPlane() first."},
        {"RGB24", "QUILLANE:the clip is 8-bit packed RGB, and Quillane takes 8- to 16-bit YUV or Y: convert it with "
                  "ConvertToYV24() first."},
        {"RGB32", "QUILLANE:the clip is 8-bit packed RGB with alpha, and Quillane takes 8- to 16-bit YUV or Y: "
                  "convert it with ConvertToYV24() first."},
        {"RGB64", "QUILLANE:the clip is 16-bit packed RGB with alpha, and Quillane takes 8- to 16-bit YUV or Y: "
                  "convert it with ConvertToYV24() first."},
        {"RGBP", "QUILLANE:the clip is 8-bit planar RGB, and Quillane takes 8- to 16-bit YUV or Y: convert it with "
                 "ConvertToYV24() first."},
        {"RGBAP10", "QUILLANE:the clip is 10-bit planar RGB with alpha, and Quillane takes 8- to 16-bit YUV or Y: "
                    "convert it with ConvertToYV24().RemoveAlphaPlane() first."},
        {"RGBPS", "QUILLANE:the clip is 32-bit float planar RGB, and Quillane takes 8- to 16-bit YUV or Y: convert "
                  "it with ConvertBits(16).ConvertToYV24() first."},
    };
    for (const FormatRefusal& c : cases) {
        // Each refused format comes straight from BlankClip, since the pattern source is not
        // involved.
        const std::string blank = std::string("BlankClip(length=1, width=64, height=48, pixel_type=\"") + c.pixelType +
                                  "\")";
        std::string error;
        ClipRef refused(api(), session().eval(blank + ".Quillane()", error));
        EXPECT_FALSE(refused) << c.pixelType;
        EXPECT_TRUE(reportsFirst(error, c.message)) << c.pixelType;
        std::printf("%s: %s\n", c.pixelType, error.c_str());

        const std::string message = c.message;
        // 16 is the length of "convert it with ". The advice is the text from there up to "
        // first.", for example ConvertBits(16).RemoveAlphaPlane(). It is applied to the same blank
        // clip before Quillane() to show that the advice yields an accepted clip.
        const size_t from = message.find("convert it with ") + 16, to = message.rfind(" first.");
        const std::string converted = blank + "." + message.substr(from, to - from) + ".Quillane()";
        std::string conversionError;
        ClipRef accepted(api(), session().eval(converted, conversionError));
        EXPECT_TRUE(accepted) << converted << ": " << conversionError;
    }
}

TEST_F(Refusal, AnErrorOfTheInputFrameReachesTheScript) {
    std::string error;
    // With failFrame 1, frame 0 must come through, frame 1 must fail, and the clip's error must
    // contain the source's text.
    ClipRef clip(api(), filtered("YV12", 64, 48, 3, "source.Quillane()", error, 1));
    ASSERT_TRUE(clip) << error;
    FrameRef good(api(), api().getFrame(clip.get(), 0));
    EXPECT_TRUE(good);
    FrameRef bad(api(), api().getFrame(clip.get(), 1));
    EXPECT_FALSE(bad);
    const char* reported = api().clipGetError(clip.get());
    ASSERT_NE(reported, nullptr);
    EXPECT_NE(std::string(reported).find(kSourceFailure), std::string::npos) << reported;
}

class Threads : public RealHost, public ::testing::Test {
protected:
    void SetUp() override { startHost(); }
};

// The module answers the host's question for its threading mode, so the
// host has nothing to warn about when Prefetch runs it on several threads.
TEST_F(Threads, PrefetchLogsNoWarningOfAMissingMode) {
    // The process id keeps separate test programs from sharing one log; removing the file first
    // keeps an old log from being read.
    const std::string log = ::testing::TempDir() + "quillane_avs_log_" + std::to_string(getpid()) + ".txt";
    std::remove(log.c_str());
    std::string error;
    ClipRef clip(api(), filtered("YV12", 64, 48, 16,
                                 "SetLogParams(\"" + log + "\", 4)\nsource.Quillane().Prefetch(4)", error));
    ASSERT_TRUE(clip) << error;
    std::vector<std::thread> pullers;
    for (int t = 0; t < 4; ++t)
        pullers.emplace_back([&, t] {
            // Thread t pulls frames t, t+4, t+8 and t+12, so each of the 16 frames is pulled once;
            // each FrameRef is a temporary and is released at once.
            for (int n = t; n < 16; n += 4) FrameRef(api(), api().getFrame(clip.get(), n));
        });
    for (std::thread& puller : pullers) puller.join();
    std::ifstream file(log);
    const std::string logged((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Any mention of MT-mode in the log fails the test.
    EXPECT_EQ(logged.find("MT-mode"), std::string::npos) << logged;
    std::remove(log.c_str());
}

// Prefetch(4) runs the one filter instance on the host's 4 threads while 4
// threads of ours pull frames from the same clip at once.
TEST_F(Threads, FourPullingThroughPrefetchGetTheReference) {
    constexpr int kFrames = 48, kPullers = 4;
    // A 328x184 clip of 48 frames gives the prefetch threads enough work to overlap.
    const FormatCase c{"YV12", 328, 184};
    std::string error;
    ClipRef clip(api(), filtered(c.pixelType, c.width, c.height, kFrames,
                                 "source.Quillane(strength=16, type=2).Prefetch(4)", error));
    ASSERT_TRUE(clip) << error;
    std::atomic<int> matched{0};
    std::vector<std::string> faults(kPullers);
    std::vector<std::thread> pullers;
    for (int t = 0; t < kPullers; ++t)
        pullers.emplace_back([&, t] {
            for (int i = 0; i < kFrames; ++i) {
                // 7 and 48 share no factor, so i * 7 reaches all 48 frames for every thread;
                // thread 1 goes 13, 20, 27 and so on.
                const int n = (i * 7 + t * 13) % kFrames;  // each thread its own order
                FrameRef frame(api(), api().getFrame(clip.get(), n));
                const std::string fault =
                    checkFrame(api(), session().env(), frame.get(), shapeOf(c), n, settings(16, 1.0f, 2, 0));
                if (fault.empty()) ++matched;
                else if (faults[t].empty()) faults[t] = "frame " + std::to_string(n) + ": " + fault;
            }
        });
    for (std::thread& puller : pullers) puller.join();
    for (const std::string& fault : faults) EXPECT_EQ(fault, "");
    // All 4 × 48 = 192 pulls must match.
    EXPECT_EQ(matched.load(), kFrames * kPullers);
    std::printf("%d frames from %d threads through Prefetch(4), all equal to the reference\n", matched.load(),
                kPullers);
}

}  // namespace
}  // namespace quillane::test
