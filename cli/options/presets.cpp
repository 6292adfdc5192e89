/*
 * Looks up presets by name and turns the kPresets table into text for messages and --help, each
 * function walking the table in its declared order.
 */
#include "presets.h"

#include <cstdio>

namespace quillane::cli {

const Preset* findPreset(std::string_view name) {
    for (const Preset& preset : kPresets)
        if (preset.name == name) return &preset;
    return nullptr;
}

std::string presetNames() {
    std::string names;
    constexpr std::size_t count = std::size(kPresets);
    for (std::size_t i = 0; i < count; ++i) {
        // Three names give "grain, heavy-grain or specks": ", " goes before each later name and "
        // or " before the last.
        if (i > 0) names += i + 1 == count ? " or " : ", ";
        names += kPresets[i].name;
    }
    return names;
}

std::string presetHelp() {
    std::string help;
    for (const Preset& preset : kPresets) {
        // Each line ends as a sentence part would: the man page runs them together.
        char line[160];
        // The string_views need %.*s with an explicit length; the last preset, found by address,
        // ends with '.' and the others with ';'.
        std::snprintf(line, sizeof line, "%s%.*s: type %d, strength %d, threshold %g (%.*s)%c", help.empty() ? "" : "\n",
                      static_cast<int>(preset.name.size()), preset.name.data(), preset.type, preset.strength,
                      preset.threshold, static_cast<int>(preset.material.size()), preset.material.data(),
                      &preset == &kPresets[std::size(kPresets) - 1] ? '.' : ';');
        help += line;
    }
    return help;
}

}  // namespace quillane::cli
