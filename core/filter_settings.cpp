/*
 * Validates strength, threshold and type, and turns an accepted threshold into the integer
 * threshold4 the core compares against. firstRefusedSetting decides which setting is refused,
 * refusalMessage maps that to a fixed sentence, and settingsError chains the two.
 * makeFilterSettings builds the record and is meant only for settings that were accepted.
 */
#include "filter_settings.h"

#include <float.h>

namespace quillane {
namespace {

// A NaN threshold fails both comparisons, so it counts as out of range.
bool thresholdInRange(float threshold) { return threshold >= 0.0f && threshold <= 128.0f; }

}  // namespace

float thresholdToSingle(double threshold) {
    // Out-of-range double to float conversion is undefined; infinities are refused later anyway.
    if (threshold > FLT_MAX) return __builtin_huge_valf();
    // Example: 1e40 gives +infinity through the line above, and -1e40 gives -infinity here.
    if (threshold < -FLT_MAX) return -__builtin_huge_valf();
    return static_cast<float>(threshold);
}

int32_t threshold4FromThreshold(float threshold) {
    if (!thresholdInRange(threshold)) return 0;
    // Example: 1.0 gives 4, 128.0 gives 512, and 0.3 gives a product of 1.2f, which truncates to
    // 1.
    const volatile float product = threshold * 4.0f;  // rounded to float before truncation
    return static_cast<int32_t>(product);
}

RefusedSetting firstRefusedSetting(int32_t strength, float threshold, int32_t type) {
    // Strength is checked first, so when several settings are bad only strength's message is
    // reported.
    if (strength < 0 || strength > 128) return RefusedSetting::Strength;
    if (!thresholdInRange(threshold)) return RefusedSetting::Threshold;
    if (type < 0 || type > 2) return RefusedSetting::Type;
    return RefusedSetting::None;
}

const char* refusalMessage(RefusedSetting refused) {
    switch (refused) {
        case RefusedSetting::Strength: return kMessageStrength;
        case RefusedSetting::Threshold: return kMessageThreshold;
        case RefusedSetting::Type: return kMessageType;
        case RefusedSetting::None: break;
    }
    // Reached for None. nullptr is also what settingsError returns for accepted settings.
    return nullptr;
}

const char* settingsError(int32_t strength, float threshold, int32_t type) {
    return refusalMessage(firstRefusedSetting(strength, threshold, type));
}

FilterSettings makeFilterSettings(int32_t strength, float threshold, int32_t type, int32_t debug) {
    // debug is passed through unchecked.
    return FilterSettings{strength, threshold4FromThreshold(threshold), type, debug};
}

}  // namespace quillane
