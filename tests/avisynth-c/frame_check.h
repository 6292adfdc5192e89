#pragma once

#include <string>

#include "filter_settings.h"
#include "host_session.h"

namespace quillane::test {

struct ClipShape {
    int width, height;
    bool packed;  // YUY2; otherwise planar, Y8 having no chroma
};

// Compares frame n of the filter's output with the reference filter applied
// to source frame n: the shown luma on pixels 0..8n-1, every other byte of
// every plane as the source made it, and the source's frame property.
// Returns "" when all match, else the first difference.
std::string checkFrame(const AvsApi& api, AVS_ScriptEnvironment* env, const AVS_VideoFrame* frame,
                       const ClipShape& shape, int n, const FilterSettings& settings);

}  // namespace quillane::test
