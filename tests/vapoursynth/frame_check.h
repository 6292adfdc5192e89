#pragma once

// What the filter must make of a source frame, checked on a frame the host returned.

#include <string>
#include <vector>

#include "pattern_source.h"
#include "vapoursynth_session.h"

namespace quillane::vstest {

struct Settings {
    long long strength = 11;
    double threshold = 1.0;
    long long type = 0;
    long long debug = 0;
};

// The call's arguments; defaults left out, so they are the plugin's own.
std::vector<Argument> argumentsOf(const Settings& settings);

// The luma of pattern frame n after the filter, from the test-side reference:
// rows of `width` bytes.
std::vector<std::uint8_t> expectedLuma(int n, int width, int height, const Settings& settings);

// Empty when frame n of the filter's output is right: the format and size of
// the source, the luma as expected, every chroma byte the source's and the
// chroma planes the source frame's own (not copies), the properties kept.
// Else the first thing found wrong.
std::string checkFrame(const vsapi::Api& api, const vsapi::Frame* frame, int n, const ClipShape& shape,
                       const PatternSource& source, const std::vector<std::uint8_t>& luma);

}  // namespace quillane::vstest
