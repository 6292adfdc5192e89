#pragma once

// The file the Windows stand-in checks the plugin's frames against, written
// by a Linux program from the test-side reference: this header, then the
// expected luma of each frame, width x height bytes. The frames' input is
// patternByte's.

#include <stdint.h>

namespace quillane::vstest {

struct StandInVectors {
    static constexpr uint32_t kMagic = 0x56535651;  // "QVSV"
    uint32_t magic = kMagic;
    int32_t width = 70;  // 4:2:0 with a tail of six pixels past the last block
    int32_t height = 36;
    int32_t frames = 2;  // the second frame gets a fresh plane of another stride
    int32_t strength = 16;
    int32_t type = 2;
    int32_t debug = 0;
    int32_t unused = 0;
    double threshold = 1.5;
};
static_assert(sizeof(StandInVectors) == 40);

}  // namespace quillane::vstest
