// Luma of 10 to 16 bits in the real AviSynth+ core: every deep format the
// host has, odd and even sizes, the settings and views, and Prefetch(4).

#include <atomic>
#include <cstdio>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "pattern_source.h"
#include "real_host_fixture.h"

namespace quillane::test {
namespace {

// pixelType is the host's format name, bits the depth the host must report for it, and width and
// height the frame size.
struct DeepCase {
    const char* pixelType;
    int bits, width, height;
};

// googletest finds this through argument-dependent lookup and prints a failing parameter as, say,
// "Y10 37x29" rather than raw bytes.
void PrintTo(const DeepCase& c, std::ostream* out) { *out << c.pixelType << ' ' << c.width << 'x' << c.height; }

class DeepFormat : public RealHost, public ::testing::TestWithParam<DeepCase> {
protected:
    void SetUp() override { startHost(); }
};

// Each at an even size and at the oddest its subsampling allows.
const DeepCase kDeepFormats[] = {
    {"Y10", 10, 64, 48},        {"Y10", 10, 37, 29},        {"Y12", 12, 64, 48},        {"Y12", 12, 5, 3},
    {"Y14", 14, 37, 29},        {"Y16", 16, 64, 48},        {"Y16", 16, 37, 29},        {"YUV420P10", 10, 64, 48},
    {"YUV420P10", 10, 70, 30},  {"YUV420P12", 12, 70, 30},  {"YUV420P14", 14, 70, 30},  {"YUV420P16", 16, 64, 48},
    {"YUV420P16", 16, 70, 30},  {"YUV422P10", 10, 38, 29},  {"YUV422P12", 12, 64, 48},  {"YUV422P14", 14, 38, 29},
    {"YUV422P16", 16, 38, 29},  {"YUV444P10", 10, 37, 29},  {"YUV444P12", 12, 37, 29},  {"YUV444P14", 14, 64, 48},
    {"YUV444P16", 16, 37, 29},
};

TEST_P(DeepFormat, FramesMatchTheDeepReferenceAndKeepTheChroma) {
    const DeepCase& c = GetParam();
    constexpr int kFrames = 3;
    std::string error;
    // ClipRef holds the returned clip; when it comes back null, error carries the reason the
    // assertion prints.
    ClipRef clip(api(), filtered(c.pixelType, c.width, c.height, kFrames, "source.Quillane()", error));
    ASSERT_TRUE(clip) << error;
    const AVS_VideoInfo& vi = *api().getVideoInfo(clip.get());
    // Checks that the host really stores this format at the depth the table claims, so a wrong
    // table row fails here first.
    EXPECT_EQ(api().bitsPerComponent(&vi), c.bits) << "the host's depth of " << c.pixelType;
    EXPECT_EQ(vi.width, c.width);
    EXPECT_EQ(vi.height, c.height);
    for (int n = 0; n < kFrames; ++n) {
        FrameRef frame(api(), api().getFrame(clip.get(), n));
        // A null frame means the host could not make it; the clip's error text says why.
        ASSERT_TRUE(frame) << api().clipGetError(clip.get());
        // 11, 1.0, 0, 0 are the values each row of kDeepSettings keeps for the settings its script
        // leaves alone, so a bare Quillane() must match them.
        EXPECT_EQ(checkDeepFrame(api(), session().env(), frame.get(), c.width, c.height, c.bits, n,
                                 settings(11, 1.0f, 0, 0)),
                  "")
            << "frame " << n;
    }
}

// Names come out like YUV420P10_70x30; the size is part of the name because a pixel type appears
// at more than one size, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(RealHost, DeepFormat, ::testing::ValuesIn(kDeepFormats),
                         [](const auto& info) {
                             return std::string(info.param.pixelType) + "_" + std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

class DeepSettingCase : public RealHost, public ::testing::TestWithParam<SettingsCase> {
protected:
    void SetUp() override { startHost(); }
};

// Each row gives a name, the script's arguments, then the strength, threshold, type and debug the
// reference gets. Only the named setting moves away from 11, 1.0, 0, 0.
const SettingsCase kDeepSettings[] = {
    {"strength0", "strength=0", 0, 1.0f, 0, 0},        {"strength128", "strength=128", 128, 1.0f, 0, 0},
    {"threshold0", "threshold=0.0", 11, 0.0f, 0, 0},   {"threshold0_3", "threshold=0.3", 11, 0.3f, 0, 0},
    {"threshold128", "threshold=128", 11, 128.0f, 0, 0}, {"type1", "type=1", 11, 1.0f, 1, 0},
    {"type2", "type=2", 11, 1.0f, 2, 0},               {"debug1", "debug=1", 11, 1.0f, 0, 1},
    {"debug2", "debug=2", 11, 1.0f, 0, 2},             {"debug3", "debug=3", 11, 1.0f, 0, 3},
    {"debug4", "debug=4", 11, 1.0f, 0, 4},             {"debug5", "debug=5", 11, 1.0f, 0, 5},
};

// Each at 10 and at 16 bits.
TEST_P(DeepSettingCase, GivesTheDeepReference) {
    const SettingsCase& s = GetParam();
    // One subsampled 10-bit format at an even size and one luma-only 16-bit format at an odd size.
    for (const DeepCase& c : {DeepCase{"YUV420P10", 10, 70, 30}, DeepCase{"Y16", 16, 37, 29}}) {
        std::string error;
        ClipRef clip(api(), filtered(c.pixelType, c.width, c.height, 2,
                                     std::string("source.Quillane(") + s.arguments + ")", error));
        ASSERT_TRUE(clip) << error;
        // Frame 1, so n is nonzero. A null frame is not asserted because checkDeepFrame reports
        // "no frame" for it.
        FrameRef frame(api(), api().getFrame(clip.get(), 1));
        EXPECT_EQ(checkDeepFrame(api(), session().env(), frame.get(), c.width, c.height, c.bits, 1,
                                 settings(s.strength, s.threshold, s.type, s.debug)),
                  "")
            << c.pixelType;
    }
}

INSTANTIATE_TEST_SUITE_P(RealHost, DeepSettingCase, ::testing::ValuesIn(kDeepSettings),
                         [](const auto& info) { return std::string(info.param.name); });

class DeepThreads : public RealHost, public ::testing::Test {
protected:
    void SetUp() override { startHost(); }
};

// Prefetch(4) runs one instance on the host's threads, each frame on deep
// scratch of the pool, while 4 threads of ours pull frames at once.
TEST_F(DeepThreads, FourPullingThroughPrefetchGetTheDeepReference) {
    // 48 frames for each of 4 threads gives 192 checks in all.
    constexpr int kFrames = 48, kPullers = 4;
    const DeepCase c{"YUV420P12", 12, 328, 184};
    std::string error;
    ClipRef clip(api(), filtered(c.pixelType, c.width, c.height, kFrames,
                                 "source.Quillane(strength=16, type=2).Prefetch(4)", error));
    ASSERT_TRUE(clip) << error;
    // Atomic because all pullers increment it at once.
    std::atomic<int> matched{0};
    // Each thread writes only its own slot and keeps only its first fault, so no lock is needed.
    std::vector<std::string> faults(kPullers);
    std::vector<std::thread> pullers;
    for (int t = 0; t < kPullers; ++t)
        pullers.emplace_back([&, t] {
            for (int i = 0; i < kFrames; ++i) {
                // gcd(7, 48) is 1, so each thread visits all 48 frames exactly once. The offset
                // t*13 staggers them: thread 0 goes 0, 7, 14, ... and thread 1 goes 13, 20, 27,
                // ..., so the threads often want different frames at the same moment.
                const int n = (i * 7 + t * 13) % kFrames;
                // All threads share one clip and call getFrame on it concurrently.
                FrameRef frame(api(), api().getFrame(clip.get(), n));
                const std::string fault = checkDeepFrame(api(), session().env(), frame.get(), c.width, c.height,
                                                         c.bits, n, settings(16, 1.0f, 2, 0));
                if (fault.empty()) ++matched;
                else if (faults[t].empty()) faults[t] = "frame " + std::to_string(n) + ": " + fault;
            }
        });
    // Joining first makes the threads' writes to faults and matched visible before they are read.
    for (std::thread& puller : pullers) puller.join();
    for (const std::string& fault : faults) EXPECT_EQ(fault, "");
    // 4 × 48 = 192, so every single request must have matched.
    EXPECT_EQ(matched.load(), kFrames * kPullers);
    std::printf("%d frames of %s from %d threads through Prefetch(4), all equal to the deep reference\n",
                matched.load(), c.pixelType, kPullers);
}

}  // namespace
}  // namespace quillane::test
