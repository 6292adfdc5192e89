#pragma once

#include "fixed_width.h"

namespace quillane {

// The validated parameters as processFrame reads them.
struct FilterSettings {
    int32_t strength = 11;
    int32_t threshold4 = 4;
    int32_t type = 0;
    int32_t debug = 0;
};

inline constexpr int32_t kDefaultStrength = 11;
inline constexpr double kDefaultThreshold = 1.0;
inline constexpr int32_t kDefaultType = 0;
inline constexpr int32_t kDefaultDebug = 0;

inline constexpr const char* kVersionText = "Quillane ver 0.1";
inline constexpr const char* kMessageStrength = "QUILLANE:strength must be 0 to 128.";
inline constexpr const char* kMessageThreshold = "QUILLANE:threshold must be 0 to 128.";
inline constexpr const char* kMessageType = "QUILLANE:type must be 0 to 2.";

// A script or command-line threshold (double) as the filter holds it: the
// nearest float, with magnitudes beyond float range becoming infinities.
float thresholdToSingle(double threshold);

// threshold * 4.0f in single precision, truncated toward zero. Only defined
// for thresholds that pass validation; anything else yields 0.
int32_t threshold4FromThreshold(float threshold);

// The settings that can be refused, in the order they are checked.
enum class RefusedSetting { None, Strength, Threshold, Type };

// The first setting refused, in the order strength, threshold, type. debug
// is never refused; a NaN threshold is.
RefusedSetting firstRefusedSetting(int32_t strength, float threshold, int32_t type);

// The sentence of a refusal; nullptr for None.
const char* refusalMessage(RefusedSetting refused);

// The sentence of the first refusal, or nullptr when the settings are accepted.
const char* settingsError(int32_t strength, float threshold, int32_t type);

// The record for accepted settings.
FilterSettings makeFilterSettings(int32_t strength, float threshold, int32_t type, int32_t debug);

}  // namespace quillane
