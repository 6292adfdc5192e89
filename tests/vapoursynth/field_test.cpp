// The field idiom of the README in the real host:
// DoubleWeave(Quillane(SeparateFields(clip, tff=True)), tff=True)[::2] cleans
// each field of a frame as a picture of its own and gives back the frames.

#include "host_fixture.h"

namespace quillane::vstest {
namespace {

// Rows `parity`, 2 + parity, ... of frame n's luma: one field.
std::vector<std::uint16_t> fieldOf(int n, int parity, int width, int height, int bits) {
    // Parity 0 takes rows 0, 2, 4, … and parity 1 takes the odd rows. A 44-row frame gives 22 rows
    // in each field.
    std::vector<std::uint16_t> field;
    for (int y = parity; y < height; y += 2)
        for (int x = 0; x < width; ++x) field.push_back(patternSample(n, 0, x, y, bits));
    return field;
}

int sampleAt(const std::uint8_t* row, int x, int bytesPerSample) {
    // Two-byte samples are little-endian: the low byte first, then the high byte shifted up by 8.
    return bytesPerSample == 1 ? row[x] : row[2 * x] | row[2 * x + 1] << 8;
}

// Frame n of the idiom's output against each field of source frame n cleaned
// by the reference, and its chroma against the source's.
std::string checkWoven(const vsapi::Api& api, const vsapi::Frame* frame, int n, const ClipShape& clip,
                       const Settings& settings) {
    const vsapi::VideoFormat& format = *api.getVideoFrameFormat(frame);
    const int bits = clip.format.bitsPerSample, bytes = clip.format.bytesPerSample;
    // Only the depth and the plane-0 size are checked here. Chroma is compared sample by sample
    // further down.
    if (format.bitsPerSample != bits || api.getFrameWidth(frame, 0) != clip.width ||
        api.getFrameHeight(frame, 0) != clip.height)
        return "the frame's format or size is not the source's";
    for (int parity = 0; parity < 2; ++parity) {
        // Each field is cleaned as its own picture of height / 2 rows. At a field's top and
        // bottom, the smoothing repeats that field's own edge row instead of reading the other
        // field.
        const std::vector<std::uint16_t> want =
            cleanedSamples(fieldOf(n, parity, clip.width, clip.height, bits), clip.width, clip.height / 2, bits, settings);
        for (int k = 0; k < clip.height / 2; ++k) {
            // Row k of the field goes back to frame row 2k + parity.
            const int y = 2 * k + parity;
            const std::uint8_t* row = api.getReadPtr(frame, 0) + y * api.getStride(frame, 0);
            for (int x = 0; x < clip.width; ++x)
                if (sampleAt(row, x, bytes) != want[static_cast<std::size_t>(k) * clip.width + x])
                    return "luma at (" + std::to_string(x) + ", " + std::to_string(y) + "): got " +
                           std::to_string(sampleAt(row, x, bytes)) + ", want " +
                           std::to_string(want[static_cast<std::size_t>(k) * clip.width + x]);
        }
    }
    // Chroma must still hold the source pattern, since only luma is cleaned.
    for (int plane = 1; plane < format.numPlanes; ++plane)
        for (int y = 0; y < api.getFrameHeight(frame, plane); ++y) {
            const std::uint8_t* row = api.getReadPtr(frame, plane) + y * api.getStride(frame, plane);
            for (int x = 0; x < api.getFrameWidth(frame, plane); ++x)
                if (sampleAt(row, x, bytes) != patternSample(n, plane, x, y, bits))
                    return "chroma of plane " + std::to_string(plane) + " at (" + std::to_string(x) + ", " +
                           std::to_string(y) + ") changed";
        }
    return {};
}

class Fields : public HostTest {};

TEST_F(Fields, TheIdiomCleansEachFieldAsAPictureOfItsOwn) {
    constexpr int kFrames = 4;
    // Strength 24 differs from the default, so the output differs from a run with no arguments.
    const Settings settings{.strength = 24};
    for (const int bits : {8, 10}) {
        SCOPED_TRACE(std::to_string(bits) + " bits");
        const ClipShape clip = shape(vsapi::kYuv, 1, 1, 72, 44, kFrames, bits);
        PatternSource source(api(), core(), clip);
        std::string error;
        vsapi::Node* fields = session().callStd("SeparateFields", source.node(), {{"tff", 1LL}}, error);
        ASSERT_NE(fields, nullptr) << error;
        vsapi::Node* cleaned = session().quillane(fields, argumentsOf(settings), error);
        // Each node is released once the next stage has been built on it. Only the last node is
        // freed at the end of the loop.
        api().freeNode(fields);
        ASSERT_NE(cleaned, nullptr) << error;
        vsapi::Node* woven = session().callStd("DoubleWeave", cleaned, {{"tff", 1LL}}, error);
        api().freeNode(cleaned);
        ASSERT_NE(woven, nullptr) << error;
        // DoubleWeave yields a frame for every field. Keeping every second one leaves frames woven
        // from fields 2n and 2n + 1, that is, source frame n.
        vsapi::Node* frames = session().callStd("SelectEvery", woven, {{"cycle", 2LL}, {"offsets", 0LL}}, error);
        api().freeNode(woven);
        ASSERT_NE(frames, nullptr) << error;

        const vsapi::VideoInfo& info = *api().getVideoInfo(frames);
        // The idiom must give back the source's frame count and full height.
        EXPECT_EQ(info.numFrames, kFrames);
        EXPECT_EQ(info.height, clip.height);
        for (int n = 0; n < kFrames; ++n) {
            char message[256] = {};
            // On failure the host writes its reason into message.
            const vsapi::Frame* frame = api().getFrame(n, frames, message, sizeof message);
            ASSERT_NE(frame, nullptr) << message;
            EXPECT_EQ(checkWoven(api(), frame, n, clip, settings), "") << "frame " << n;
            api().freeFrame(frame);
        }
        api().freeNode(frames);
    }
}

}  // namespace
}  // namespace quillane::vstest
