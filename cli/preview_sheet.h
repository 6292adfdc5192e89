#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "filter_settings.h"
#include "frame_reader.h"
#include "gray_image.h"
#include "instruction_sets.h"
#include "options.h"

namespace quillane::cli {

// Tiles of the sheet, in reading order: the input luma, the cleaned luma,
// debug views 1 to 5, and the settings as text.
inline constexpr std::uint32_t kSheetTiles = 8, kSheetColumns = 4;
inline constexpr std::uint32_t kInputTile = 0, kOutputTile = 1, kFirstViewTile = 2, kSettingsTile = 7;
// Room every cell keeps for text, in characters and lines, so no label
// reaches into a neighbour however small the tiles are.
inline constexpr std::uint32_t kLabelColumns = 24, kSettingsLines = 6;

// Frames larger than this are shown by default as a centred region of kDefaultCrop.
inline constexpr std::uint32_t kWholeFrameWidth = 1280, kWholeFrameHeight = 720;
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

// The region a preview shows: --crop, all of the frame with --crop full or
// when it is at most 1280x720, else a centred 640x360. Throws RunError (a
// refused setting) when --crop does not fit the frame.
CropRegion previewRegion(const Options& options, std::uint32_t frameWidth, std::uint32_t frameHeight);

// The luma of one frame of the format as a picture.
GrayImage lumaPicture(const StreamFormat& format, const std::uint8_t* frame);

// The labelled sheet for `frame` (number `frameNumber`) under the settings,
// each tile showing `region`; settings.debug is ignored, and each view is
// computed on a copy of the whole frame, then cut to the region.
GrayImage buildPreviewSheet(const StreamFormat& format, const Frame& frame, std::uint64_t frameNumber,
                            const FilterSettings& settings, const RowFunctions& rowFunctions, double threshold,
                            const CropRegion& region);

}  // namespace quillane::cli
