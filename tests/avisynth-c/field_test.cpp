// The field idiom of the README in the real AviSynth+ core:
// SeparateFields().Quillane().Weave() cleans each field of a frame as a
// picture of its own and gives back the frames, whichever parity the clip has.

#include <cstdio>
#include <string>
#include <vector>

#include "pattern_source.h"
#include "real_host_fixture.h"

namespace quillane::test {
namespace {

class Fields : public RealHost, public ::testing::Test {
protected:
    void SetUp() override { startHost(); }
};

// Source frame n's luma with each field, rows parity, parity + 2, ...,
// cleaned by the reference as a picture of its own.
std::vector<std::uint16_t> fieldsCleaned(int n, int width, int height, int bits, const FilterSettings& s) {
    std::vector<std::uint16_t> frame(static_cast<size_t>(width) * height);
    for (int parity = 0; parity < 2; ++parity) {
        std::vector<std::uint16_t> field;
        for (int y = parity; y < height; y += 2)
            for (int x = 0; x < width; ++x) field.push_back(patternSample(n, 0, x, y, bits));
        field = cleanedLuma(std::move(field), width, height / 2, bits, s);
        for (int k = 0; k < height / 2; ++k)
            for (int x = 0; x < width; ++x)
                frame[static_cast<size_t>(2 * k + parity) * width + x] = field[static_cast<size_t>(k) * width + x];
    }
    return frame;
}

TEST_F(Fields, TheIdiomCleansEachFieldAsAPictureOfItsOwn) {
    constexpr int kFrames = 3, kWidth = 72, kHeight = 44;
    const struct {
        const char* pixelType;
        int bits;
    } formats[] = {{"YV12", 8}, {"YUV420P10", 10}};
    // The clip as a source gives it (bottom field first), and told either way.
    const char* parities[] = {"", "AssumeTFF().", "AssumeBFF()."};
    for (const auto& format : formats)
        for (const char* parity : parities) {
            const std::string script = std::string("source.") + parity + "SeparateFields().Quillane(strength=24).Weave()";
            SCOPED_TRACE(std::string(format.pixelType) + ": " + script);
            std::string error;
            ClipRef clip(api(), filtered(format.pixelType, kWidth, kHeight, kFrames, script, error));
            ASSERT_TRUE(clip) << error;
            const AVS_VideoInfo& vi = *api().getVideoInfo(clip.get());
            EXPECT_EQ(vi.num_frames, kFrames);
            EXPECT_EQ(vi.height, kHeight);
            for (int n = 0; n < kFrames; ++n) {
                FrameRef frame(api(), api().getFrame(clip.get(), n));
                ASSERT_TRUE(frame) << api().clipGetError(clip.get());
                EXPECT_EQ(checkPlanarFrame(api(), session().env(), frame.get(), kWidth, kHeight, format.bits, n,
                                           fieldsCleaned(n, kWidth, kHeight, format.bits, settings(24, 1.0f, 0, 0)),
                                           true),
                          "")
                    << "frame " << n;
            }
            if (!HasFailure())
                std::printf("%s %s: %d frames, each field cleaned on its own\n", format.pixelType, script.c_str(),
                            kFrames);
        }
}

}  // namespace
}  // namespace quillane::test
