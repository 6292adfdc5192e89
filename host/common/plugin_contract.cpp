/*
 * Decides the clip sizes taken on and the first refusal at creation, for every host.
 */
#include "plugin_contract.h"

#include "filter_settings.h"

namespace quillane {

bool admitsClipSize(uint32_t width, uint32_t height) {
    constexpr size_t kBlockBytes = 16, kPlanes = 4;
    size_t stride = 0, rows = 0, plane = 0, aligned = 0, all = 0;
    // Any overflow at a step refuses the size. For 1920x1080: stride (240+2)*16 = 3872, rows 1082,
    // plane 4,189,504, plus 16 is 4,189,520, times 4 is 16,758,080 bytes.
    return !__builtin_mul_overflow(size_t{width / 8} + 2, kBlockBytes, &stride) &&
           !__builtin_add_overflow(size_t{height}, size_t{2}, &rows) &&
           !__builtin_mul_overflow(stride, rows, &plane) &&
           !__builtin_add_overflow(plane, kBlockBytes, &aligned) &&
           !__builtin_mul_overflow(aligned, kPlanes, &all) && all <= size_t{PTRDIFF_MAX};
}

const char* creationRefusal(const CpuIdLeaf1& cpu, int32_t strength, float threshold, int32_t type) {
    if (!meetsFilterRequirement(cpu)) return kMessageProcessor;
    return settingsError(strength, threshold, type);
}

}  // namespace quillane
