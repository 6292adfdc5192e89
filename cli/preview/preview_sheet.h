#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "fields.h"
#include "filter_settings.h"
#include "frame_reader.h"
#include "gray_image.h"
#include "row_functions.h"
#include "options.h"

namespace quillane::cli {

// Tiles of the sheet, in reading order: the input luma, the cleaned luma,
// their difference amplified, debug views 1 to 5, and the settings as text.
inline constexpr std::uint32_t kSheetTiles = 9, kSheetColumns = 3;
inline constexpr std::uint32_t kInputTile = 0, kOutputTile = 1, kDifferenceTile = 2, kFirstViewTile = 3,
                               kSettingsTile = 8;
inline constexpr std::uint32_t kDetailView = 2;  // the debug view whose energy picks the default region
// The difference tile shows 128 + gain * (output - input): at screen size
// output and input look alike.
inline constexpr std::int32_t kDifferenceGain = 8;
// Room every cell keeps for text, in characters and lines, so no label
// reaches into a neighbour however small the tiles are.
inline constexpr std::uint32_t kLabelColumns = 24, kSettingsLines = 6;

// Of frames larger than this, a region of this size (or the frame's size, where smaller) is shown by default.
inline constexpr std::uint32_t kDefaultCropWidth = 640, kDefaultCropHeight = 360;

struct SheetLayout {
    std::uint32_t tileWidth = 0, tileHeight = 0;  // the region of the frame each tile shows
    std::uint32_t cellWidth = 0, cellHeight = 0;  // the room below each label: the tile, or the text if wider or taller
    std::uint32_t labelScale = 1, labelBand = 0, gap = 0;
    std::uint32_t width = 0, height = 0;

    std::uint32_t pictureX(std::uint32_t tile) const { return gap + tile % kSheetColumns * (cellWidth + gap); }
    std::uint32_t pictureY(std::uint32_t tile) const {
        return tile / kSheetColumns * (labelBand + cellHeight + gap) + labelBand + gap;
    }
};

// Labels grow with the tiles, so they stay legible when the sheet is fitted to a screen.
SheetLayout sheetLayout(std::uint32_t tileWidth, std::uint32_t tileHeight);

// The region the command line asks for: --crop, or all of the frame with
// --crop full or when it is at most 640x360; empty when the preview is to
// find the most detailed region. Throws RunError (a refused setting) when
// --crop does not fit the frame.
std::optional<CropRegion> requestedRegion(const Options& options, std::uint32_t frameWidth, std::uint32_t frameHeight);

// "WxH" and "WxH+X+Y", as --raw and --crop take them.
std::string geometry(std::uint32_t width, std::uint32_t height);
std::string regionText(const CropRegion& region);

// One pixel of the difference tile.
std::uint8_t amplifiedDifference(std::uint8_t input, std::uint8_t output);

// The luma of one frame of the format as a picture.
GrayImage lumaPicture(const StreamFormat& format, const std::uint8_t* frame);

struct PreviewSheet {
    GrayImage image;
    CropRegion region;  // what each tile shows
};

// The labelled sheet for `frame` (number `frameNumber`) under the settings,
// each tile showing `region`, or when it is empty the kDefaultCrop region
// whose detail (view kDetailView) has the most energy; settings.debug is
// ignored, and each view is computed on a copy of the whole frame, as two
// fields where `fields` says so for this frame, then cut to the region.
PreviewSheet buildPreviewSheet(const StreamFormat& format, const Frame& frame, std::uint64_t frameNumber,
                               const FilterSettings& settings, const RowFunctions& rowFunctions, FieldsChoice fields,
                               double threshold, const std::optional<CropRegion>& region);

}  // namespace quillane::cli
