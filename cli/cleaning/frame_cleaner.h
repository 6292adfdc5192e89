#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fields.h"
#include "filter_settings.h"
#include "instruction_sets.h"
#include "row_scratch.h"
#include "stream_format.h"

namespace quillane::cli {

// Cleans the luma of frames of one stream format with one table of row
// functions. Owns its scratch, so one cleaner serves one frame at a time
// and allocates nothing per frame.
class FrameCleaner {
public:
    // Throws RunError when the scratch cannot be allocated.
    FrameCleaner(const StreamFormat& format, const FilterSettings& settings, const RowFunctions& rowFunctions,
                 FieldsChoice fields = FieldsChoice::Off);

    // `frame` holds format.frameBytes bytes; only luma bytes change. The
    // luma is read from `source`, a picture of the same format left as it
    // is, when given; else from `frame`. `frameLine` is the frame's FRAME
    // line, for its tags. True when the frame was cleaned as two fields.
    bool clean(std::uint8_t* frame, const std::uint8_t* source = nullptr, std::string_view frameLine = {});

    // The bytes one cleaner holds for frames of this format, for budgeting workers.
    static std::size_t workingBytes(const StreamFormat& format);

private:
    std::uint32_t width_, height_, bitDepth_;
    LumaLayout layout_;
    Interlacing interlacing_;
    FieldsChoice fields_;
    FilterSettings settings_;
    const RowFunctions& rowFunctions_;
    RowScratch scratch_;
};

}  // namespace quillane::cli
