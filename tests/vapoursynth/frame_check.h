#pragma once

// What the filter must make of a source frame, checked on a frame the host returned.

#include <string>
#include <vector>

#include "expected_luma.h"
#include "pattern_source.h"
#include "vapoursynth_session.h"

namespace quillane::vstest {

// The call's arguments; defaults left out, so they are the plugin's own.
std::vector<Argument> argumentsOf(const Settings& settings);

// Empty when frame n of the filter's output is right: the format and size of
// the source, the luma as expected (one value a sample, at the clip's depth), every chroma byte the source's and the
// chroma planes the source frame's own (not copies), the properties kept.
// Else the first thing found wrong.
std::string checkFrame(const vsapi::Api& api, const vsapi::Frame* frame, int n, const ClipShape& shape,
                       const PatternSource& source, const std::vector<std::uint16_t>& luma);

}  // namespace quillane::vstest
