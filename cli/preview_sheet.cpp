/*
 * Builds the preview sheet, a grid of labelled grey tiles made from one frame's luma.
 * previewRegion picks the part of the frame each tile shows. sheetLayout sizes the cells and
 * labels from that region. buildPreviewSheet puts the input picture in the first tile. For every
 * other picture tile it runs the cleaner on a fresh copy of the whole frame, with a different
 * debug view each time, and cuts the result to the region before pasting it. Last, it writes the
 * settings as lines of text into the settings tile.
 */
#include "preview_sheet.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "file_io.h"
#include "frame_cleaner.h"
#include "label_font.h"

namespace quillane::cli {
namespace {

// The grey value around and between tiles, and the value labels are drawn with.
constexpr std::uint8_t kBackground = 40, kInk = 255;
constexpr std::uint32_t kTileWidthPerScale = 200;  // a label scale step for every 200 pixels of tile width

// One label per picture tile, indexed by tile number; the settings tile is labelled by its text
// lines instead.
constexpr std::array<const char*, kSheetTiles - 1> kTileLabels{
    "INPUT",
    "OUTPUT",
    "1 SMOOTHED",
    "2 DETAIL +128",
    "3 REFINED DETAIL/4 +128",
    "4 CORED DETAIL/4 +128",
    "5 SCALED DETAIL +128",
};

// The luma the cleaner gives a copy of the frame under these settings.
GrayImage cleanedPicture(const StreamFormat& format, const Frame& frame, const FilterSettings& settings,
                         const Kernels& kernels) {
    // The cleaner works in place, so each view gets its own copy, and every tile starts from the
    // frame's original bytes.
    std::vector<std::uint8_t> copy = frame.bytes;
    FrameCleaner(format, settings, kernels).clean(copy.data());
    return lumaPicture(format, copy.data());
}

std::string geometry(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::vector<std::string> settingsLines(std::uint64_t frameNumber, const FilterSettings& settings, double threshold,
                                       const CropRegion& region, const StreamFormat& format) {
    char thresholdText[32];
    // %g keeps the threshold short, such as 1.5 rather than 1.500000.
    std::snprintf(thresholdText, sizeof thresholdText, "%g", threshold);
    // Deeper luma is shown at 8 bits: its top 8, which keep the views' mid-grey at 128.
    const std::string depth = format.bitDepth > 8 ? " AT " + std::to_string(format.bitDepth) + " BITS" : "";
    std::vector<std::string> lines{"FRAME " + std::to_string(frameNumber) + depth,
                                   "STRENGTH " + std::to_string(settings.strength),
                                   std::string("THRESHOLD ") + thresholdText, "TYPE " + std::to_string(settings.type)};
    // The crop lines appear only when the region is not the whole frame. A 640x360 region at
    // 100,50 of a 1920x1080 frame gives "CROP 640x360+100+50" and then "OF 1920x1080".
    if (region.width != format.width || region.height != format.height) {
        lines.push_back("CROP " + geometry(region.width, region.height) + "+" + std::to_string(region.x) + "+" +
                        std::to_string(region.y));
        lines.push_back("OF " + geometry(format.width, format.height));
    }
    return lines;
}

}  // namespace

SheetLayout sheetLayout(std::uint32_t tileWidth, std::uint32_t tileHeight) {
    SheetLayout layout;
    layout.tileWidth = tileWidth;
    layout.tileHeight = tileHeight;
    // One scale step per 200 pixels of tile width, never below 1. A 640-wide tile gives 640 / 200
    // = 3, and a 150-wide tile gives 0, which is raised to 1.
    layout.labelScale = std::max<std::uint32_t>(1, tileWidth / kTileWidthPerScale);
    layout.gap = 2 * layout.labelScale;
    // The band holds the glyph height plus one scaled row above and one below. labelAt starts text
    // one scale step below the band's top.
    layout.labelBand = (kGlyphRows + 2) * layout.labelScale;
    // The cell is at least wide enough for kLabelColumns characters at this scale, since labelAt
    // cuts every label to that length.
    layout.cellWidth = std::max(tileWidth, kLabelColumns * kGlyphAdvance * layout.labelScale);
    // The settings cell's lines run from its label band down into the cell.
    layout.cellHeight = std::max(tileHeight, (kSettingsLines - 1) * layout.labelBand);
    const std::uint32_t rows = kSheetTiles / kSheetColumns;
    // Each column takes a cell plus the gap to its left, and one more gap closes the right edge.
    // pictureX follows the same spacing.
    layout.width = kSheetColumns * (layout.cellWidth + layout.gap) + layout.gap;
    layout.height = rows * (layout.labelBand + layout.cellHeight + layout.gap) + layout.gap;
    return layout;
}

CropRegion previewRegion(const Options& o, std::uint32_t frameWidth, std::uint32_t frameHeight) {
    if (o.crop) {
        const CropRegion& c = *o.crop;
        // The sums are taken in 64 bits, so a huge x plus a width cannot wrap past the 32-bit
        // range and pass the test.
        if (std::uint64_t{c.x} + c.width > frameWidth || std::uint64_t{c.y} + c.height > frameHeight)
            throw RunError{"--crop " + geometry(c.width, c.height) + "+" + std::to_string(c.x) + "+" +
                               std::to_string(c.y) + " reaches outside the " + geometry(frameWidth, frameHeight) +
                               " frame",
                           false, true};
        return c;
    }
    if (o.fullFrame || (frameWidth <= kWholeFrameWidth && frameHeight <= kWholeFrameHeight))
        return CropRegion{frameWidth, frameHeight, 0, 0};
    const std::uint32_t width = std::min(frameWidth, kDefaultCropWidth), height = std::min(frameHeight, kDefaultCropHeight);
    // The default region is centred. For 1920x1080 it is 640x360 at ((1920 - 640) / 2, (1080 -
    // 360) / 2), which is 640+360.
    return CropRegion{width, height, (frameWidth - width) / 2, (frameHeight - height) / 2};
}

GrayImage lumaPicture(const StreamFormat& format, const std::uint8_t* frame) {
    GrayImage picture(format.width, format.height, 0);
    const std::size_t pixels = picture.pixels.size();
    if (format.layout == LumaLayout::Planar16) {
        // Keeps the top 8 bits of each sample. For 10-bit luma the shift is 2, so 1023 becomes
        // 255, and the min caps any value above the stated depth.
        const unsigned shift = format.bitDepth - 8;
        for (std::size_t i = 0; i < pixels; ++i)
            picture.pixels[i] = static_cast<std::uint8_t>(std::min(255u, (frame[2 * i] | unsigned{frame[2 * i + 1]} << 8) >> shift));
        return picture;
    }
    // In packed YUY2 the luma is every other byte. The other layouts read the first width x height
    // bytes one per pixel.
    const std::size_t step = format.layout == LumaLayout::PackedYuy2 ? 2 : 1;
    for (std::size_t i = 0; i < pixels; ++i) picture.pixels[i] = frame[i * step];
    return picture;
}

GrayImage buildPreviewSheet(const StreamFormat& format, const Frame& frame, std::uint64_t frameNumber,
                            const FilterSettings& settings, const Kernels& kernels, double threshold,
                            const CropRegion& region) {
    const SheetLayout layout = sheetLayout(region.width, region.height);
    GrayImage sheet(layout.width, layout.height, kBackground);
    const std::uint32_t scale = layout.labelScale;
    auto labelAt = [&](std::uint32_t tile, std::uint32_t line, const std::string& text) {
        drawLabel(sheet, layout.pictureX(tile), layout.pictureY(tile) - layout.labelBand + scale + line * layout.labelBand,
                  text.substr(0, kLabelColumns), scale, kInk);
    };

    // A copy, so only the debug field changes from tile to tile and the caller's settings stay
    // untouched.
    FilterSettings view = settings;
    for (std::uint32_t tile = 0; tile < kSettingsTile; ++tile) {
        GrayImage picture;
        if (tile == kInputTile) {
            picture = lumaPicture(format, frame.bytes.data());
        } else {
            // The output tile is the plain clean, with debug 0. The first view tile gets debug 1,
            // the next debug 2, and so on.
            view.debug = tile == kOutputTile ? 0 : static_cast<std::int32_t>(tile - kFirstViewTile + 1);
            picture = cleanedPicture(format, frame, view, kernels);
        }
        // Every picture is the full frame, cut to the region here, so all tiles show the same
        // pixels of the frame.
        sheet.paste(picture.cropped(region.x, region.y, region.width, region.height), layout.pictureX(tile),
                    layout.pictureY(tile));
        labelAt(tile, 0, kTileLabels[tile]);
    }
    // The text is built from the caller's settings, not from view, whose debug field was changed
    // above.
    const std::vector<std::string> lines = settingsLines(frameNumber, settings, threshold, region, format);
    for (std::uint32_t i = 0; i < lines.size(); ++i) labelAt(kSettingsTile, i, lines[i]);
    return sheet;
}

}  // namespace quillane::cli
