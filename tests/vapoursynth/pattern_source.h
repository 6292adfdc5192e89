#pragma once

// A source clip made inside the driver: frames of known samples (patternSample)
// in any format,
// each with properties to follow through the filter.

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "pattern_bytes.h"
#include "vapoursynth_api.h"

namespace quillane::vstest {

struct ClipShape {
    vsapi::VideoFormat format{};  // colorFamily kUndefinedFamily: the format varies
    int width = 0;                // 0: the size varies
    int height = 0;
    int frames = 1;
};

// The format of a family, chroma layout and depth, through the host.
vsapi::VideoFormat videoFormat(const vsapi::Api& api, vsapi::Core* core, int family, int subSamplingW = 0,
                               int subSamplingH = 0, int bits = 8, int sampleType = vsapi::kInteger);

// Integer properties every source frame carries: "QuillaneFrame" (n) and "_Matrix" (1).
inline constexpr const char* kFrameNumberKey = "QuillaneFrame";
inline constexpr const char* kTextKey = "QuillaneText";
inline constexpr const char* kTextValue = "made by the test source";

class PatternSource {
public:
    // Creates the node; node() is null when the host refused it.
    PatternSource(const vsapi::Api& api, vsapi::Core* core, const ClipShape& shape);
    ~PatternSource();
    PatternSource(const PatternSource&) = delete;
    PatternSource& operator=(const PatternSource&) = delete;

    vsapi::Node* node() const { return node_; }

    // Where frame n's chroma planes lay when it was last made (null for GRAY).
    std::array<const std::uint8_t*, 2> chromaOf(int n) const;

private:
    static const vsapi::Frame* getFrame(int n, int activationReason, void* instanceData, void** frameData,
                                        vsapi::FrameContext* context, vsapi::Core* core, const vsapi::Api* api);

    const vsapi::Api& api_;
    const ClipShape shape_;
    vsapi::Node* node_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::array<const std::uint8_t*, 2>> chroma_;
};

}  // namespace quillane::vstest
