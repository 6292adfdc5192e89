/*
 * Builds the preview sheet. One frame is cleaned several times, with the filter's debug value
 * changed to draw each intermediate view. The views are cut to one region, either the requested
 * one or the most detailed, and pasted into a grid of labelled tiles, with a final cell of
 * settings text. sheetLayout sizes cells so that both pictures and labels fit. lumaPicture brings
 * any luma layout to 8-bit grey, so the views line up pixel for pixel.
 */
#include "preview_sheet.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "detail_region.h"
#include "run_error.h"
#include "frame_cleaner.h"
#include "label_font.h"

namespace quillane::cli {
namespace {

constexpr std::uint8_t kBackground = 40, kInk = 255;
constexpr std::uint32_t kTileWidthPerScale = 200;  // a label scale step for every 200 pixels of tile width

// There are kSheetTiles - 1 labels, one for each picture tile, looked up by tile number in show.
// The difference label carries the same gain that amplifiedDifference uses.
const std::array<std::string, kSheetTiles - 1> kTileLabels{
    "INPUT",
    "OUTPUT",
    "OUTPUT-INPUT X" + std::to_string(kDifferenceGain) + " +128",
    "1 SMOOTHED",
    "2 DETAIL +128",
    "3 REFINED DETAIL/4 +128",
    "4 CORED DETAIL/4 +128",
    "5 SCALED DETAIL +128",
};

// The luma the cleaner gives a copy of the frame under these settings.
GrayImage cleanedPicture(const StreamFormat& format, const Frame& frame, const FilterSettings& settings,
                         const RowFunctions& rowFunctions, FieldsChoice fields) {
    // The cleaner works in place, so it gets a copy and the frame stays the input for the other
    // views.
    std::vector<std::uint8_t> copy = frame.bytes;
    FrameCleaner(format, settings, rowFunctions, fields).clean(copy.data(), nullptr, frame.frameLine);
    return lumaPicture(format, copy.data());
}

std::vector<std::string> settingsLines(std::uint64_t frameNumber, const FilterSettings& settings, double threshold,
                                       const CropRegion& region, const StreamFormat& format) {
    char thresholdText[32];
    std::snprintf(thresholdText, sizeof thresholdText, "%g", threshold);
    // Deeper luma is shown at 8 bits: its top 8, which keep the views' mid-grey at 128.
    const std::string depth = format.bitDepth > 8 ? " AT " + std::to_string(format.bitDepth) + " BITS" : "";
    std::vector<std::string> lines{"FRAME " + std::to_string(frameNumber) + depth,
                                   "STRENGTH " + std::to_string(settings.strength),
                                   std::string("THRESHOLD ") + thresholdText, "TYPE " + std::to_string(settings.type)};
    // The crop lines appear only for a partial region, e.g. CROP 640x360+320+180, then OF
    // 1920x1080.
    if (region.width != format.width || region.height != format.height) {
        lines.push_back("CROP " + regionText(region));
        lines.push_back("OF " + geometry(format.width, format.height));
    }
    return lines;
}

}  // namespace

std::string geometry(std::uint32_t width, std::uint32_t height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

std::string regionText(const CropRegion& r) {
    return geometry(r.width, r.height) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y);
}

SheetLayout sheetLayout(std::uint32_t tileWidth, std::uint32_t tileHeight) {
    SheetLayout layout;
    layout.tileWidth = tileWidth;
    layout.tileHeight = tileHeight;
    // A 640-wide tile gives scale 640/200 = 3, a gap of 6 and a label band of (7+2)*3 = 27 pixels.
    layout.labelScale = std::max<std::uint32_t>(1, tileWidth / kTileWidthPerScale);
    layout.gap = 2 * layout.labelScale;
    layout.labelBand = (kGlyphRows + 2) * layout.labelScale;
    layout.cellWidth = std::max(tileWidth, kLabelColumns * kGlyphAdvance * layout.labelScale);
    // The settings cell's lines run from its label band down into the cell.
    layout.cellHeight = std::max(tileHeight, (kSettingsLines - 1) * layout.labelBand);
    const std::uint32_t rows = kSheetTiles / kSheetColumns;
    // Each column and row has a gap before it and one after the last; each row also has a label
    // band above its cell.
    layout.width = kSheetColumns * (layout.cellWidth + layout.gap) + layout.gap;
    layout.height = rows * (layout.labelBand + layout.cellHeight + layout.gap) + layout.gap;
    return layout;
}

std::optional<CropRegion> requestedRegion(const Options& o, std::uint32_t frameWidth, std::uint32_t frameHeight) {
    if (o.crop) {
        const CropRegion& c = *o.crop;
        // The sums are 64-bit so x + width cannot wrap. Reaching the edge exactly is allowed:
        // 640x360+1280+720 fits 1920x1080.
        if (std::uint64_t{c.x} + c.width > frameWidth || std::uint64_t{c.y} + c.height > frameHeight)
            throw RunError{"--crop " + regionText(c) + " reaches outside the " + geometry(frameWidth, frameHeight) +
                               " frame",
                           false, true};
        return c;
    }
    // A frame no larger than the default crop, or --crop full, is shown whole; nullopt leaves the
    // choice to mostDetailedRegion.
    if (o.fullFrame || (frameWidth <= kDefaultCropWidth && frameHeight <= kDefaultCropHeight))
        return CropRegion{frameWidth, frameHeight, 0, 0};
    return std::nullopt;
}

std::uint8_t amplifiedDifference(std::uint8_t input, std::uint8_t output) {
    // Centres the change on mid-grey and clamps to 0..255, so no change shows as 128.
    const std::int32_t value = 128 + kDifferenceGain * (std::int32_t{output} - std::int32_t{input});
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

GrayImage lumaPicture(const StreamFormat& format, const std::uint8_t* frame) {
    GrayImage picture(format.width, format.height, 0);
    const std::size_t pixels = picture.pixels.size();
    if (format.layout == LumaLayout::Planar16) {
        // Keeps the top 8 of bitDepth bits of each little-endian sample: at 10 bits, 1023 >> 2
        // gives 255. The min caps samples above the stated depth.
        const unsigned shift = format.bitDepth - 8;
        for (std::size_t i = 0; i < pixels; ++i) {
            const unsigned sample = frame[2 * i] | unsigned{frame[2 * i + 1]} << 8;
            picture.pixels[i] = static_cast<std::uint8_t>(std::min(255u, sample >> shift));
        }
        return picture;
    }
    // YUY2 has luma at every other byte; other layouts read one byte a pixel from the frame's
    // start.
    const std::size_t step = format.layout == LumaLayout::PackedYuy2 ? 2 : 1;
    for (std::size_t i = 0; i < pixels; ++i) picture.pixels[i] = frame[i * step];
    return picture;
}

PreviewSheet buildPreviewSheet(const StreamFormat& format, const Frame& frame, std::uint64_t frameNumber,
                               const FilterSettings& settings, const RowFunctions& rowFunctions, FieldsChoice fields,
                               double threshold, const std::optional<CropRegion>& requested) {
    // Only this copy's debug value changes per view; the settings passed in stay as given for the
    // settings text.
    FilterSettings view = settings;
    auto viewPicture = [&](std::uint32_t debug) {
        view.debug = static_cast<std::int32_t>(debug);
        return cleanedPicture(format, frame, view, rowFunctions, fields);
    };
    // The detail view is kept whole until the region is known.
    const GrayImage detail = viewPicture(kDetailView);
    // The detail view is searched for the region and later reused for its tile, rather than
    // cleaned again.
    const CropRegion region = requested ? *requested
                                        : mostDetailedRegion(detail, std::min(format.width, kDefaultCropWidth),
                                                             std::min(format.height, kDefaultCropHeight));
    auto cut = [&](const GrayImage& whole) { return whole.cropped(region.x, region.y, region.width, region.height); };

    const SheetLayout layout = sheetLayout(region.width, region.height);
    GrayImage sheet(layout.width, layout.height, kBackground);
    const std::uint32_t scale = layout.labelScale;
    // Line n is drawn n label bands below the top of the tile's label band, one scale step in.
    // Text beyond kLabelColumns characters is cut.
    auto labelAt = [&](std::uint32_t tile, std::uint32_t line, const std::string& text) {
        drawLabel(sheet, layout.pictureX(tile), layout.pictureY(tile) - layout.labelBand + scale + line * layout.labelBand,
                  text.substr(0, kLabelColumns), scale, kInk);
    };
    auto show = [&](std::uint32_t tile, const GrayImage& picture) {
        sheet.paste(picture, layout.pictureX(tile), layout.pictureY(tile));
        labelAt(tile, 0, kTileLabels[tile]);
    };

    // All three pictures are cut to the same region, so they match index for index; debug 0 gives
    // the ordinary output.
    const GrayImage input = cut(lumaPicture(format, frame.bytes.data())), output = cut(viewPicture(0));
    GrayImage difference(region.width, region.height, 0);
    for (std::size_t i = 0; i < difference.pixels.size(); ++i)
        difference.pixels[i] = amplifiedDifference(input.pixels[i], output.pixels[i]);
    show(kInputTile, input);
    show(kOutputTile, output);
    show(kDifferenceTile, difference);
    // Debug value d fills tile kFirstViewTile + d - 1, for every tile before the settings tile.
    for (std::uint32_t debug = 1; kFirstViewTile + debug - 1 < kSettingsTile; ++debug)
        show(kFirstViewTile + debug - 1, debug == kDetailView ? cut(detail) : cut(viewPicture(debug)));
    std::vector<std::string> lines = settingsLines(frameNumber, settings, threshold, region, format);
    // Field cleaning depends on the choice, the stream's interlacing and this frame's frame line,
    // so it is reported per frame.
    if (cleansAsFields(fields, format.interlacing, frame.frameLine)) lines.push_back("AS TWO FIELDS");
    for (std::uint32_t i = 0; i < lines.size(); ++i) labelAt(kSettingsTile, i, lines[i]);
    return PreviewSheet{std::move(sheet), region};
}

}  // namespace quillane::cli
