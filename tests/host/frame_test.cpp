#include <cstdint>
#include <vector>

#include "plugin_fixture.h"
#include "test_frame.h"

namespace quillane::test {

// Found by argument lookup: the case types live in this namespace.
void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.label; }

namespace {

class Frames : public PluginTest, public ::testing::WithParamInterface<FrameCase> {};

// Same bytes as processFrame on the same input, in particular the same chroma.
TEST_P(Frames, EqualProcessFrameOnTheSameInput) {
    const FrameCase& c = GetParam();
    const Source source = makeSource(yuy2Info(c.width, c.height), c.layout);
    const PClip filter = create(source, c.named).AsClip();
    for (const int n : kCaseFrames) {
        const PVideoFrame frame = filter->GetFrame(n, &env);
        const Yuy2Frame input = source->picture(n);
        EXPECT_EQ(rowsOf(*frame), rowsOf(expectedFrame(*source, n, c.settings))) << "frame " << n;

        const auto out = rowsOf(*frame), in = rowsOf(input);
        ASSERT_EQ(out.size(), in.size());
        for (std::size_t y = 0; y < in.size(); ++y)
            for (std::size_t x = 1; x < in[y].size(); x += 2) ASSERT_EQ(out[y][x], in[y][x]) << "chroma " << x << "," << y;
    }
    EXPECT_EQ(env.copiesMade(), 0);
}

INSTANTIATE_TEST_SUITE_P(Plugin, Frames, ::testing::ValuesIn(frameCases()),
                         [](const auto& info) { return std::string(info.param.label); });

struct SharingCase {
    const char* label;
    Sharing sharing;
};

void PrintTo(const SharingCase& c, std::ostream* os) { *os << c.label; }

class FrameOwnership : public PluginTest, public ::testing::WithParamInterface<SharingCase> {
protected:
    Source source = makeSource(yuy2Info(32, 8), {}, GetParam().sharing);
    PClip filter = create(source).AsClip();
};

// A frame someone else holds is copied, and only the copy is written; the
// frame written announces the write through its buffer's sequence number.
TEST_P(FrameOwnership, OnlyAFrameNobodyElseHoldsIsWritten) {
    const bool shared = GetParam().sharing != Sharing::Exclusive;
    const PVideoFrame served = source->GetFrame(2, &env);
    const std::int32_t servedSequence = served->vfb->sequence_number;
    // The filter's request gets the same frame when the source keeps it; a fresh one otherwise.
    const PVideoFrame cleaned = filter->GetFrame(2, &env);

    EXPECT_EQ(rowsOf(*cleaned), rowsOf(expectedFrame(*source, 2, {})));
    EXPECT_EQ(env.copiesMade(), shared ? 1 : 0);
    EXPECT_NE(cleaned->vfb->sequence_number, 0);
    if (shared) {
        EXPECT_NE(cleaned->vfb, served->vfb);
        EXPECT_EQ(rowsOf(*served), rowsOf(source->picture(2)));
        EXPECT_EQ(served->vfb->sequence_number, servedSequence);
    }
}

INSTANTIATE_TEST_SUITE_P(Plugin, FrameOwnership,
                         ::testing::Values(SharingCase{"exclusive", Sharing::Exclusive},
                                           SharingCase{"heldByFrame", Sharing::HeldByFrame},
                                           SharingCase{"lockedBuffer", Sharing::LockedBuffer}),
                         [](const auto& info) { return std::string(info.param.label); });

class SharedFrames : public PluginTest {
protected:
    Source source = makeSource(yuy2Info(32, 8), {}, Sharing::HeldByFrame);
    PClip filter = create(source).AsClip();
};

// A host that fails to make the frame writable gets a script error, and no
// write goes through the null pointer it would leave.
TEST_F(SharedFrames, FrameLeftSharedRaisesAnErrorInsteadOfWriting) {
    env.refuseToCopy();
    const PVideoFrame held = source->GetFrame(4, &env);
    try {
        filter->GetFrame(4, &env);
        ADD_FAILURE() << "no error raised";
    } catch (const AvisynthError& error) {
        EXPECT_STREQ(error.msg, "QUILLANE:frame 4 could not be made writable.");
    }
    EXPECT_EQ(rowsOf(*held), rowsOf(source->picture(4)));
}

TEST_F(SharedFrames, FrameNumberGoesToTheInputAsReceived) {
    for (const int n : {-3, 0, 7, 1000}) filter->GetFrame(n, &env);
    EXPECT_EQ(source->framesRequested(), (std::vector<int>{-3, 0, 7, 1000}));
}

}  // namespace
}  // namespace quillane::test
