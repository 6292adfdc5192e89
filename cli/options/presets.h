#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillane::cli {

// A named set of the filter's settings for a common kind of damage, chosen
// from the figures of bench/settings_guide.sh (docs/choosing-settings.md).
struct Preset {
    std::string_view name;
    std::int32_t strength;
    double threshold;
    std::int32_t type;
    std::string_view material;  // what it is for, for --help
};

inline constexpr Preset kPresets[] = {
    {"grain", 8, 8.0, 0, "light grain"},
    {"heavy-grain", 8, 16.0, 0, "heavy grain"},
    {"specks", 0, 1.0, 2, "lone specks"},
};

// The preset of that name, or nullptr.
const Preset* findPreset(std::string_view name);

// "a, b or c", for messages.
std::string presetNames();

// The --help lines that describe each preset, one a line (no newline at the end).
std::string presetHelp();

}  // namespace quillane::cli
