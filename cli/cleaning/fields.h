#pragma once

#include <optional>
#include <string_view>

#include "stream_format.h"

namespace quillane::cli {

// --fields: whether an interlaced frame's two fields are cleaned apart.
enum class FieldsChoice {
    Auto,  // as the stream says, frame by frame where it mixes
    On,    // every frame, as raw captures need (they carry no tags)
    Off,   // whole frames, as the plugins clean them
};

std::optional<FieldsChoice> parseFieldsChoice(std::string_view text);
const char* fieldsChoiceName(FieldsChoice choice);

// What the header's I tag says (its value, without the I).
Interlacing parseInterlacing(std::string_view value);

// Whether the frame behind this FRAME line is cleaned as two fields: rows
// 0, 2, 4, ... as one picture and 1, 3, 5, ... as another, so nothing
// crosses from one field into the other.
bool cleansAsFields(FieldsChoice choice, Interlacing stream, std::string_view frameLine);

}  // namespace quillane::cli
