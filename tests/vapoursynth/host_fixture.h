#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frame_check.h"
#include "pattern_source.h"
#include "vapoursynth_session.h"

namespace quillane::vstest {

// A fresh core with the plugin loaded for each test; skipped, with the
// variable to set, where there is no core library.
class HostTest : public ::testing::Test {
protected:
    explicit HostTest(int threads = 0) : threads_(threads) {}

    void SetUp() override {
        session_ = std::make_unique<Session>(threads_);
        if (!session_->skipReason().empty()) GTEST_SKIP() << session_->skipReason();
        ASSERT_TRUE(session_->ready()) << session_->loadError();
    }
    void TearDown() override { session_.reset(); }

    const vsapi::Api& api() const { return session_->api(); }
    vsapi::Core* core() const { return session_->core(); }
    Session& session() const { return *session_; }

    // The shape of a clip of this format and size.
    ClipShape shape(int family, int subSamplingW, int subSamplingH, int width, int height, int frames = 2,
                    int bits = 8, int sampleType = vsapi::kInteger) const {
        return ClipShape{videoFormat(api(), core(), family, subSamplingW, subSamplingH, bits, sampleType), width,
                         height, frames};
    }

    // Cleans every frame of a pattern clip, pulled one at a time, and returns
    // the first thing wrong, or an empty text.
    std::string cleanEachFrame(const ClipShape& clip, const Settings& settings) const {
        PatternSource source(api(), core(), clip);
        if (source.node() == nullptr) return "the host refused the source clip";
        std::string error;
        vsapi::Node* node = session_->quillane(source.node(), argumentsOf(settings), error);
        if (node == nullptr) return "refused: " + error;
        std::string wrong;
        for (int n = 0; n < clip.frames && wrong.empty(); ++n) {
            char message[256] = {};
            const vsapi::Frame* frame = api().getFrame(n, node, message, sizeof message);
            wrong = frame == nullptr ? std::string("getFrame: ") + message
                                     : checkFrame(api(), frame, n, clip, source,
                                                  expectedSamples(n, clip.width, clip.height,
                                                                  clip.format.bitsPerSample, settings));
            if (!wrong.empty()) wrong = "frame " + std::to_string(n) + ": " + wrong;
            if (frame != nullptr) api().freeFrame(frame);
        }
        api().freeNode(node);
        return wrong;
    }

    // The host's message for a call that must be refused (empty when it was not).
    std::string refusal(const ClipShape& clip, const std::vector<Argument>& arguments) const {
        PatternSource source(api(), core(), clip);
        if (source.node() == nullptr) return "the host refused the source clip";
        std::string error;
        vsapi::Node* node = session_->quillane(source.node(), arguments, error);
        if (node != nullptr) api().freeNode(node);
        return error;
    }

private:
    int threads_;
    std::unique_ptr<Session> session_;
};

}  // namespace quillane::vstest
