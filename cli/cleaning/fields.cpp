#include "fields.h"

namespace quillane::cli {
namespace {

constexpr struct {
    FieldsChoice choice;
    const char* name;
} kChoices[] = {{FieldsChoice::Auto, "auto"}, {FieldsChoice::On, "on"}, {FieldsChoice::Off, "off"}};

// A frame's own I tag, "Ixyz": y is its temporal sampling, i interlaced or p progressive.
bool frameTagSaysInterlaced(std::string_view frameLine) {
    while (!frameLine.empty()) {
        const std::size_t space = frameLine.find(' ');
        const std::string_view tag = frameLine.substr(0, space);
        // Shorter tags such as "I" are passed over rather than read out of range.
        if (tag.size() >= 3 && tag[0] == 'I') return tag[2] == 'i';
        if (space == std::string_view::npos) break;
        frameLine.remove_prefix(space + 1);
    }
    return false;
}

}  // namespace

std::optional<FieldsChoice> parseFieldsChoice(std::string_view text) {
    for (const auto& c : kChoices)
        if (text == c.name) return c.choice;
    return std::nullopt;
}

const char* fieldsChoiceName(FieldsChoice choice) {
    for (const auto& c : kChoices)
        if (c.choice == choice) return c.name;
    // Only reached for a value outside the table.
    return "auto";
}

Interlacing parseInterlacing(std::string_view value) {
    if (value == "p") return Interlacing::Progressive;
    if (value == "t") return Interlacing::TopFieldFirst;
    if (value == "b") return Interlacing::BottomFieldFirst;
    if (value == "m") return Interlacing::Mixed;
    // Any other value, including an empty one, is Unknown, which Auto treats like progressive.
    return Interlacing::Unknown;
}

bool cleansAsFields(FieldsChoice choice, Interlacing stream, std::string_view frameLine) {
    switch (choice) {
        case FieldsChoice::On: return true;
        case FieldsChoice::Off: return false;
        case FieldsChoice::Auto: break;
    }
    switch (stream) {
        case Interlacing::TopFieldFirst:
        case Interlacing::BottomFieldFirst: return true;
        case Interlacing::Mixed: return frameTagSaysInterlaced(frameLine);
        case Interlacing::Progressive:
        case Interlacing::Unknown: break;
    }
    return false;
}

}  // namespace quillane::cli
