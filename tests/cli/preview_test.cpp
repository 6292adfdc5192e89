/*
 * Checks the quillane preview command, which writes a PNG sheet of one frame with tiles for the
 * input, the cleaned output, each --debug view, an amplified difference and a settings text. Most
 * tests run the command, then rebuild every tile on their own: they run the clean command with the
 * matching --debug, read the chosen frame's luma back through the command's FrameReader, and crop
 * it to the region the sheet shows. That region is parsed from the "; region " note on stderr. For
 * large frames it must be the window with the most --debug 2 energy among corners on the search
 * grid and at the far edges. Further tests cover raw, interlaced and 10-bit input, bad frame
 * numbers and crops, label placement, and mostDetailedRegion and amplifiedDifference directly.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <optional>
#include <tuple>

#include "command_runner.h"
#include "detail_region.h"
#include "frame_reader.h"
#include "options.h"
#include "preview_sheet.h"

namespace quillane::test {
namespace {

using cli::GrayImage;

// Uses libpng's simplified API, which converts any stored format to 8-bit grey. Any failure
// returns an empty GrayImage, so the caller's size assertions fail instead of pixels being read
// from nothing.
GrayImage readPng(const std::string& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_GRAY;
    GrayImage out(image.width, image.height, 0);
    // A row stride of 0 lets libpng pack rows back to back, which matches GrayImage's
    // width-by-height buffer.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return {};
    return out;
}

// The luma of frame `number` of a stream file, read by the command's own reader.
GrayImage lumaOfFrame(const std::string& file, std::uint64_t number, const std::string& rawGeometry = "") {
    cli::InputFile input(file);
    std::optional<cli::RawGeometry> raw;
    // A non-empty geometry such as "32x12" makes the reader treat the file as raw frames of that
    // size; an empty optional leaves the format to the reader.
    if (!rawGeometry.empty()) {
        raw.emplace();
        cli::parseGeometry(rawGeometry, raw->width, raw->height);
    }
    cli::FrameReader reader(input, raw);
    cli::Frame frame;
    // Frames are read from the start up to and including `number`, so frame 2 takes three reads. A
    // stream that ends first yields an empty image.
    for (std::uint64_t n = 0; n <= number; ++n)
        if (!reader.read(frame)) return {};
    return cli::lumaPicture(reader.format(), frame.bytes.data());
}

// 128 + gain * (output - input), held to 0..255.
std::uint8_t differencePixel(std::uint8_t input, std::uint8_t output) {
    // The subtraction is done in int, so a negative change does not wrap before the clamp: input
    // 100 and output 99 give 128 minus the gain.
    return static_cast<std::uint8_t>(std::clamp(128 + cli::kDifferenceGain * (output - input), 0, 255));
}

// The energy of a detail view over a region, pixel by pixel.
std::uint64_t energyOf(const GrayImage& detail, const cli::CropRegion& r) {
    std::uint64_t sum = 0;
    for (std::uint32_t y = r.y; y < r.y + r.height; ++y)
        for (std::uint32_t x = r.x; x < r.x + r.width; ++x) sum += (detail.at(x, y) - 128) * (detail.at(x, y) - 128);
    return sum;
}

// A one-frame Cmono stream of `luma`.
std::string monoStream(const GrayImage& luma) {
    // Cmono has no chroma, so a frame is exactly width times height bytes, and the pixels follow
    // the single FRAME line as they are.
    return "YUV4MPEG2 W" + std::to_string(luma.width) + " H" + std::to_string(luma.height) + " F25:1 Ip A1:1 Cmono\nFRAME\n" +
           std::string(luma.pixels.begin(), luma.pixels.end());
}

class PreviewCommand : public CommandTest {
protected:
    // Each tile must be the region of what the clean command gives with the
    // matching --debug, and the difference tile the amplified difference of
    // the first two.
    void expectTilesMatchCleanRuns(const std::string& sheetFile, const cli::CropRegion& region,
                                   const std::string& options, const std::string& input, std::uint64_t frame,
                                   const std::string& raw = "") {
        const GrayImage sheet = readPng(path(sheetFile));
        // The layout depends only on the region's size, so matching PNG dimensions show the sheet
        // was built for a region of that size.
        const cli::SheetLayout layout = cli::sheetLayout(region.width, region.height);
        ASSERT_EQ(sheet.width, layout.width);
        ASSERT_EQ(sheet.height, layout.height);
        const std::string rawOption = raw.empty() ? "" : " --raw " + raw;
        auto shown = [&](std::uint32_t tile) {
            // Cuts the picture part of a tile at its origin from the layout, leaving out the label
            // band above it.
            return sheet.cropped(layout.pictureX(tile), layout.pictureY(tile), region.width, region.height);
        };
        auto debugView = [&](std::uint32_t debug) {
            // Each call cleans the whole input again into view.out, overwriting the previous view.
            // --debug 0 gives the output that the output tile must show.
            EXPECT_EQ(run("quillane --quiet" + rawOption + " " + options + " --debug " + std::to_string(debug) + " " +
                          input + " view.out").status, 0);
            return lumaOfFrame(path("view.out"), frame, raw).cropped(region.x, region.y, region.width, region.height);
        };
        const GrayImage in = lumaOfFrame(path(input), frame, raw).cropped(region.x, region.y, region.width, region.height);
        const GrayImage out = debugView(0);
        EXPECT_EQ(shown(cli::kInputTile).pixels, in.pixels);
        EXPECT_EQ(shown(cli::kOutputTile).pixels, out.pixels);
        // The view tiles run from kFirstViewTile up to, but not including, kSettingsTile, in
        // --debug order starting at 1. The first view tile is therefore --debug 1.
        for (std::uint32_t tile = cli::kFirstViewTile; tile < cli::kSettingsTile; ++tile) {
            SCOPED_TRACE(tile);
            EXPECT_EQ(shown(tile).pixels, debugView(tile - cli::kFirstViewTile + 1).pixels);
        }
        // The copy of the input only supplies the size; every pixel is then replaced with the
        // amplified difference.
        GrayImage difference = in;
        for (std::size_t i = 0; i < difference.pixels.size(); ++i)
            difference.pixels[i] = differencePixel(in.pixels[i], out.pixels[i]);
        EXPECT_EQ(shown(cli::kDifferenceTile).pixels, difference.pixels);
    }

    // The region the command said it showed, or the whole frame when it named none.
    static cli::CropRegion shownRegion(const std::string& err, std::uint32_t width, std::uint32_t height) {
        // The text after "; region " runs to the next space, or to the end when none follows. The
        // offset 9 is the length of "; region ". The option parser reads it as a --crop value,
        // with "x" as a dummy input, so the syntax rules are the command's own.
        const auto at = err.find("; region ");
        if (at == std::string::npos) return {width, height, 0, 0};
        const std::string text = err.substr(at + 9, err.find(' ', at + 9) - at - 9);
        const cli::ParseResult parsed = cli::parseOptions({"preview", "--crop", text, "x"});
        EXPECT_TRUE(parsed.options && parsed.options->crop) << err;
        return parsed.options && parsed.options->crop ? *parsed.options->crop : cli::CropRegion{};
    }

    // No region of the shown size whose corner is on the search grid, or at
    // the far edges, has more detail (by the command's --debug 2) than the
    // one shown.
    void expectMostDetailed(const cli::CropRegion& shown, const std::string& input) {
        ASSERT_EQ(run("quillane --quiet --debug 2 " + input + " detail.out").status, 0);
        const GrayImage detail = lumaOfFrame(path("detail.out"), 0);
        const std::uint64_t best = energyOf(detail, shown);
        // lastX and lastY are the far-edge corners. The step advances by kRegionSearchStep but
        // stops at the last position, then steps past it to end the loop. With a step of 8 and
        // lastX of 20, the corners tried are 0, 8, 16 and 20.
        const std::uint32_t lastX = detail.width - shown.width, lastY = detail.height - shown.height;
        for (std::uint32_t y = 0; y <= lastY; y = y == lastY ? y + 1 : std::min(lastY, y + cli::kRegionSearchStep))
            for (std::uint32_t x = 0; x <= lastX; x = x == lastX ? x + 1 : std::min(lastX, x + cli::kRegionSearchStep))
                ASSERT_LE(energyOf(detail, {shown.width, shown.height, x, y}), best) << "at " << x << "," << y;
    }
};

TEST_F(PreviewCommand, TilesShowTheInputTheOutputAndEachDebugView) {
    ASSERT_EQ(run("make_sample 45x20 3 in.y4m").status, 0);
    const std::string settings = "--strength 20 --threshold 2.5 --type 1";
    ASSERT_EQ(run("quillane preview --quiet in.y4m --frame 2 -o sheet.png " + settings).status, 0);
    // The region's x and y are zero-initialised, so the whole 45x20 frame from its corner is
    // compared.
    expectTilesMatchCleanRuns("sheet.png", {45, 20}, settings, "in.y4m", 2);
}

TEST_F(PreviewCommand, WorksOnRawInputWithTheDefaultSheetName) {
    ASSERT_EQ(run("make_sample 32x12 2 in.yuy2").status, 0);
    // With no -o, the sheet must appear as preview.png in the working directory.
    ASSERT_EQ(run("quillane preview --quiet --raw 32x12 in.yuy2").status, 0);
    expectTilesMatchCleanRuns("preview.png", {32, 12}, "", "in.yuy2", 0, "32x12");
}

// Tiles of 10-bit frames show each sample's top 8 bits: mid-grey 512 as 128.
// An interlaced clip's tiles are what the command gives it, field by field;
// --fields off shows the whole frames instead.
TEST_F(PreviewCommand, InterlacedFramesShowTheirFieldsCleanedApart) {
    // sed changes only the header's Ip to It, marking the same frame bytes as top-field-first
    // interlaced.
    ASSERT_EQ(run("make_sample 48x20 2 p.y4m && sed '1s/ Ip / It /' p.y4m > in.y4m").status, 0);
    const std::string settings = "--strength 20 --type 2";
    ASSERT_EQ(run("quillane preview --quiet in.y4m --frame 1 -o sheet.png " + settings).status, 0);
    expectTilesMatchCleanRuns("sheet.png", {48, 20}, settings, "in.y4m", 1);
    ASSERT_EQ(run("quillane preview --quiet in.y4m --frame 1 -o whole.png --fields off " + settings).status, 0);
    expectTilesMatchCleanRuns("whole.png", {48, 20}, settings + " --fields off", "in.y4m", 1);
    // The sheets must differ, so cleaning field by field must change the result compared with
    // whole frames.
    EXPECT_NE(read("sheet.png"), read("whole.png"));
}

TEST_F(PreviewCommand, DeepFramesShowTheirTopEightBits) {
    // Cmono10 samples take two bytes each, low byte first, as the loop below writes them.
    std::string clip = "YUV4MPEG2 W24 H6 F25:1 Cmono10\n";
    for (int f = 0; f < 2; ++f) {
        clip += "FRAME\n";
        for (int i = 0; i < 24 * 6; ++i) {
            // Sample 0 is the maximum and sample 1 is mid-grey; the rest vary with f, so the two
            // frames differ.
            const int v = i == 0 ? 1023 : (i == 1 ? 512 : (i * 37 + f * 101) % 1024);
            clip.push_back(static_cast<char>(v & 0xFF));
            clip.push_back(static_cast<char>(v >> 8));
        }
    }
    write("in.y4m", clip);
    const std::string settings = "--strength 40 --type 2";
    ASSERT_EQ(run("quillane preview --quiet in.y4m --frame 1 -o sheet.png " + settings).status, 0);
    expectTilesMatchCleanRuns("sheet.png", {24, 6}, settings, "in.y4m", 1);
    const GrayImage input = lumaOfFrame(path("in.y4m"), 1);
    // The top eight bits are the sample shifted right by two: 1023 gives 255, 512 gives 128, and
    // 175 gives 43.
    EXPECT_EQ(input.at(0, 0), 255);
    EXPECT_EQ(input.at(1, 0), 128);
    EXPECT_EQ(input.at(2, 0), (2 * 37 + 101) % 1024 / 4);
}

TEST_F(PreviewCommand, FrameBeyondTheEndLeavesNoSheet) {
    ASSERT_EQ(run("make_sample 16x8 3 in.y4m").status, 0);
    const CommandResult r = run("quillane preview in.y4m --frame 3 -o sheet.png");
    // --frame counts from 0, so a 3-frame clip has no frame 3. This run failure exits with 1,
    // unlike the status 2 for the bad crop below.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("in.y4m has only 3 frames; there is no frame 3"), std::string::npos) << r.err;
    EXPECT_FALSE(exists("sheet.png"));
}

TEST_F(PreviewCommand, LargeFramesShowTheirMostDetailedRegionUnlessToldOtherwise) {
    // The sizes bracket the default region: wide.y4m is too wide only, big.y4m too large both
    // ways, fits.y4m is expected whole, and small.y4m is well under.
    ASSERT_EQ(run("make_sample 1300x200 1 wide.y4m && make_sample 700x400 1 big.y4m && make_sample 640x360 1 fits.y4m && "
                  "make_sample 45x20 1 small.y4m").status, 0);
    struct Case {
        const char* options;
        const char* input;
        std::uint32_t width, height;    // of the frame
        std::optional<cli::CropRegion> region;  // empty: the most detailed of the default size
    };
    const Case cases[] = {
        {"", "wide.y4m", 1300, 200, std::nullopt},  // 640 wide, as tall as it is
        {"", "big.y4m", 700, 400, std::nullopt},
        {"", "fits.y4m", 640, 360, cli::CropRegion{640, 360, 0, 0}},
        {"--crop full", "wide.y4m", 1300, 200, cli::CropRegion{1300, 200, 0, 0}},
        {"--crop=20x10+7+3", "small.y4m", 45, 20, cli::CropRegion{20, 10, 7, 3}},
        {"--crop 45x20+0+0", "small.y4m", 45, 20, cli::CropRegion{45, 20, 0, 0}},
        {"--crop 600x300+100+100", "big.y4m", 700, 400, cli::CropRegion{600, 300, 100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.options) + " " + c.input);
        const CommandResult r = run(std::string("quillane preview ") + c.options + " " + c.input + " -o sheet.png");
        ASSERT_EQ(r.status, 0) << r.err;
        // The frame size is passed so that when no region is named, the region is the whole frame.
        const cli::CropRegion region = shownRegion(r.err, c.width, c.height);
        if (c.region) {
            EXPECT_EQ(std::tie(region.width, region.height, region.x, region.y),
                      std::tie(c.region->width, c.region->height, c.region->x, c.region->y)) << r.err;
        } else {
            // A frame smaller than the default in one dimension keeps its own size there; e.g.
            // wide.y4m keeps its height of 200.
            EXPECT_EQ(region.width, std::min(c.width, cli::kDefaultCropWidth));
            EXPECT_EQ(region.height, std::min(c.height, cli::kDefaultCropHeight));
            expectMostDetailed(region, c.input);
        }
        expectTilesMatchCleanRuns("sheet.png", region, "", c.input, 0);
    }
    // 26 + 20 = 46 exceeds the 45-pixel width, so the crop must be refused with status 2 and no
    // sheet written.
    const CommandResult outside = run("quillane preview --crop 20x10+26+0 small.y4m -o sheet2.png");
    EXPECT_EQ(outside.status, 2);
    EXPECT_NE(outside.err.find("--crop 20x10+26+0 reaches outside the 45x20 frame (see quillane --help)"),
              std::string::npos) << outside.err;
    EXPECT_FALSE(exists("sheet2.png"));
}

// Flat bars fill the middle of a 720p frame; a textured patch sits in one
// corner, or nowhere.
TEST_F(PreviewCommand, DefaultRegionFindsTheDetailAwayFromAFlatCentre) {
    // Eight bars of 160 columns span the width, with levels from 30 up by 25 per bar to 205.
    constexpr std::uint32_t kWidth = 1280, kHeight = 720, kBar = 160;
    struct Case {
        const char* name;
        std::uint32_t patchX, patchY, patchSize;  // patchSize 0: no patch
    };
    const Case cases[] = {
        {"bottom left", 40, 560, 120},
        {"top right", 1100, 8, 150},
        {"none", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrayImage luma(kWidth, kHeight, 0);
        // A linear congruential step per pixel, with the same seed in each case, makes the patch
        // noise repeatable. Its top eight bits give levels from 40 to 199.
        std::uint32_t noise = 12345;
        for (std::uint32_t y = 0; y < kHeight; ++y)
            for (std::uint32_t x = 0; x < kWidth; ++x) {
                const bool inPatch = x >= c.patchX && x < c.patchX + c.patchSize && y >= c.patchY &&
                                     y < c.patchY + c.patchSize;
                noise = noise * 1103515245u + 12345u;
                luma.set(x, y, static_cast<std::uint8_t>(inPatch ? 40 + (noise >> 24) % 160 : 30 + x / kBar * 25));
            }
        write("bars.y4m", monoStream(luma));
        const CommandResult r = run("quillane preview bars.y4m -o sheet.png");
        ASSERT_EQ(r.status, 0) << r.err;
        const cli::CropRegion region = shownRegion(r.err, kWidth, kHeight);
        ASSERT_EQ(region.width, cli::kDefaultCropWidth);
        ASSERT_EQ(region.height, cli::kDefaultCropHeight);
        if (c.patchSize == 0) {
            EXPECT_EQ(region.x, (kWidth - region.width) / 2) << r.err;  // nothing stands out: the middle
            EXPECT_EQ(region.y, (kHeight - region.height) / 2) << r.err;
        } else {
            // The region must hold the whole patch on both axes.
            EXPECT_LE(region.x, c.patchX) << r.err;
            EXPECT_GE(region.x + region.width, c.patchX + c.patchSize) << r.err;
            EXPECT_LE(region.y, c.patchY) << r.err;
            EXPECT_GE(region.y + region.height, c.patchY + c.patchSize) << r.err;
        }
        expectTilesMatchCleanRuns("sheet.png", region, "", "bars.y4m", 0);
    }
}

// A lone speck on a flat field: type 2 takes it away, so the difference
// tile shows the change there at full scale, held at 0.
TEST_F(PreviewCommand, DifferenceTileAmplifiesWhatTheFilterChanged) {
    // A 12x8 field of 60 with one bright speck. The top row is a ramp from 60 to 159.
    GrayImage luma(12, 8, 60);
    luma.set(5, 4, 250);
    for (std::uint32_t x = 0; x < 12; ++x) luma.set(x, 0, static_cast<std::uint8_t>(60 + 9 * x));
    write("speck.y4m", monoStream(luma));
    const std::string settings = "--type 2 --strength 8";
    ASSERT_EQ(run("quillane preview --quiet speck.y4m -o sheet.png " + settings).status, 0);
    expectTilesMatchCleanRuns("sheet.png", {12, 8, 0, 0}, settings, "speck.y4m", 0);
    const GrayImage sheet = readPng(path("sheet.png"));
    const cli::SheetLayout layout = cli::sheetLayout(12, 8);
    // At the speck, the output falls far below the input, so the difference clamps to 0. At (9,
    // 6), in the unchanged flat field, it stays at 128.
    EXPECT_EQ(sheet.at(layout.pictureX(cli::kDifferenceTile) + 5, layout.pictureY(cli::kDifferenceTile) + 4), 0);
    EXPECT_EQ(sheet.at(layout.pictureX(cli::kDifferenceTile) + 9, layout.pictureY(cli::kDifferenceTile) + 6), 128);
}

// One speck of detail in a 650x370 view: the 640x360 region must hold it,
// even where only the far edge position (off the search grid) does; with
// none, the region is the middle.
TEST(MostDetailedRegion, ReachesTheFarEdgesAndFallsBackOnTheMiddle) {
    struct Speck {
        std::uint32_t x, y;
    };
    // Every corner and edge of the 650x370 view is tried. (649, 369) lies only in the window at
    // corner (10, 10), the far edge.
    for (const Speck& speck : {Speck{649, 369}, Speck{0, 0}, Speck{645, 2}, Speck{3, 366}, Speck{330, 180}}) {
        SCOPED_TRACE(std::to_string(speck.x) + "," + std::to_string(speck.y));
        GrayImage detail(650, 370, 128);
        // The view is mid-grey, which has no energy, except for one pixel, so only windows holding
        // that pixel score above zero.
        detail.set(speck.x, speck.y, 30);
        const cli::CropRegion r = cli::mostDetailedRegion(detail, 640, 360);
        EXPECT_EQ(std::tie(r.width, r.height), std::make_tuple(640u, 360u));
        EXPECT_LE(r.x, speck.x);
        EXPECT_GT(r.x + r.width, speck.x);
        EXPECT_LE(r.y, speck.y);
        EXPECT_GT(r.y + r.height, speck.y);
    }
    const cli::CropRegion middle = cli::mostDetailedRegion(GrayImage(650, 370, 128), 640, 360);
    // With no energy anywhere, the window is centred: (650 - 640) / 2 and (370 - 360) / 2 both
    // give 5.
    EXPECT_EQ(std::tie(middle.x, middle.y), std::make_tuple(5u, 5u));
}

TEST(PreviewDifference, IsTheChangeAmplifiedAroundMidGreyAndHeldToEightBits) {
    struct Case {
        std::uint8_t input, output, shown;
    };
    const Case cases[] = {
        {100, 100, 128}, {100, 101, 128 + cli::kDifferenceGain}, {100, 99, 128 - cli::kDifferenceGain},
        {0, 255, 255},   {255, 0, 0},                            {100, 116, 255}, {100, 84, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cli::amplifiedDifference(c.input, c.output), c.shown) << int{c.input} << " -> " << int{c.output};
}

// Ink in a cell's label band or the gaps around it: labels must stay in their
// own cell at any tile size, and be there at all.
TEST_F(PreviewCommand, LabelsStayInsideTheirCellsAtAnySize) {
    // A tiny frame, a tall narrow one, and one larger than the default region both ways, which is
    // the only one cropped.
    for (const char* geometry : {"8x2", "30x200", "1300x760"}) {
        SCOPED_TRACE(geometry);
        ASSERT_EQ(run(std::string("make_sample ") + geometry + " 1 in.y4m && quillane preview --quiet in.y4m -o sheet.png")
                      .status, 0);
        const GrayImage sheet = readPng(path("sheet.png"));
        std::uint32_t w = 0, h = 0;
        cli::parseGeometry(geometry, w, h);
        const bool cropped = w > cli::kDefaultCropWidth || h > cli::kDefaultCropHeight;
        const cli::SheetLayout layout =
            cli::sheetLayout(std::min(w, cli::kDefaultCropWidth), std::min(h, cli::kDefaultCropHeight));
        ASSERT_EQ(sheet.width, layout.width);
        ASSERT_EQ(sheet.height, layout.height);
        // The top-left pixel is taken as the background; any other value counts as ink.
        const std::uint8_t background = sheet.at(0, 0);
        auto inkIn = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
            int ink = 0;
            for (std::uint32_t y = y0; y < y1; ++y)
                for (std::uint32_t x = x0; x < x1; ++x) ink += sheet.at(x, y) != background;
            return ink;
        };
        for (std::uint32_t tile = 0; tile < cli::kSheetTiles; ++tile) {
            // Each label band sits directly above its tile's picture and is as wide as the cell.
            const std::uint32_t x = layout.pictureX(tile), top = layout.pictureY(tile) - layout.labelBand;
            EXPECT_GT(inkIn(x, top, x + layout.cellWidth, top + layout.labelBand), 0) << "no label on tile " << tile;
            // The gap to the right of the cell, over the whole height of its row.
            EXPECT_EQ(inkIn(x + layout.cellWidth, top - layout.gap, x + layout.cellWidth + layout.gap,
                            layout.pictureY(tile) + layout.cellHeight), 0) << "tile " << tile;
        }
        // Below the settings text nothing but background to the edge.
        const std::uint32_t settingsY = layout.pictureY(cli::kSettingsTile);
        EXPECT_EQ(inkIn(0, settingsY + layout.cellHeight, sheet.width, sheet.height), 0);
        // The last lines of the settings say which region of which frame size the tiles show.
        EXPECT_EQ(inkIn(layout.pictureX(cli::kSettingsTile), settingsY + (cli::kSettingsLines - 2) * layout.labelBand,
                        sheet.width, settingsY + layout.cellHeight) > 0, cropped);
    }
}

}  // namespace
}  // namespace quillane::test
