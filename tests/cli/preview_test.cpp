#include <gtest/gtest.h>
#include <png.h>

#include "command_runner.h"
#include "frame_reader.h"
#include "options.h"
#include "preview_sheet.h"

namespace quillane::test {
namespace {

using cli::GrayImage;

GrayImage readPng(const std::string& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_GRAY;
    GrayImage out(image.width, image.height, 0);
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return {};
    return out;
}

// The luma of frame `number` of a stream file, read by the command's own reader.
GrayImage lumaOfFrame(const std::string& file, std::uint64_t number, const std::string& rawGeometry = "") {
    cli::InputFile input(file);
    std::optional<cli::RawGeometry> raw;
    if (!rawGeometry.empty()) {
        raw.emplace();
        cli::parseGeometry(rawGeometry, raw->width, raw->height);
    }
    cli::FrameReader reader(input, raw);
    cli::Frame frame;
    for (std::uint64_t n = 0; n <= number; ++n)
        if (!reader.read(frame)) return {};
    return cli::lumaPicture(reader.format(), frame.bytes.data());
}

class PreviewCommand : public CommandTest {
protected:
    // Each tile must be the region of what the clean command gives with the matching --debug.
    void expectTilesMatchCleanRuns(const std::string& sheetFile, const cli::CropRegion& region,
                                   const std::string& options, const std::string& input, std::uint64_t frame,
                                   const std::string& raw = "") {
        const GrayImage sheet = readPng(path(sheetFile));
        const cli::SheetLayout layout = cli::sheetLayout(region.width, region.height);
        ASSERT_EQ(sheet.width, layout.width);
        ASSERT_EQ(sheet.height, layout.height);
        const std::string rawOption = raw.empty() ? "" : " --raw " + raw;
        for (std::uint32_t tile = cli::kInputTile; tile < cli::kSettingsTile; ++tile) {
            SCOPED_TRACE(tile);
            std::string expectedFile = input;
            if (tile != cli::kInputTile) {
                const std::string debug = tile == cli::kOutputTile ? "0" : std::to_string(tile - cli::kFirstViewTile + 1);
                expectedFile = "view.out";
                ASSERT_EQ(run("quillane --quiet" + rawOption + " " + options + " --debug " + debug + " " + input +
                              " view.out").status, 0);
            }
            const GrayImage expected =
                lumaOfFrame(path(expectedFile), frame, raw).cropped(region.x, region.y, region.width, region.height);
            const GrayImage shown = sheet.cropped(layout.pictureX(tile), layout.pictureY(tile), region.width, region.height);
            EXPECT_EQ(shown.pixels, expected.pixels);
        }
    }
};

TEST_F(PreviewCommand, TilesShowTheInputTheOutputAndEachDebugView) {
    ASSERT_EQ(run("make_sample 45x20 3 in.y4m").status, 0);
    const std::string settings = "--strength 20 --threshold 2.5 --type 1";
    ASSERT_EQ(run("quillane preview --quiet in.y4m --frame 2 -o sheet.png " + settings).status, 0);
    expectTilesMatchCleanRuns("sheet.png", {45, 20}, settings, "in.y4m", 2);
}

TEST_F(PreviewCommand, WorksOnRawInputWithTheDefaultSheetName) {
    ASSERT_EQ(run("make_sample 32x12 2 in.yuy2").status, 0);
    ASSERT_EQ(run("quillane preview --quiet --raw 32x12 in.yuy2").status, 0);
    expectTilesMatchCleanRuns("preview.png", {32, 12}, "", "in.yuy2", 0, "32x12");
}

// Tiles of 10-bit frames show each sample's top 8 bits: mid-grey 512 as 128.
TEST_F(PreviewCommand, DeepFramesShowTheirTopEightBits) {
    std::string clip = "YUV4MPEG2 W24 H6 F25:1 Cmono10\n";
    for (int f = 0; f < 2; ++f) {
        clip += "FRAME\n";
        for (int i = 0; i < 24 * 6; ++i) {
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
    EXPECT_EQ(input.at(0, 0), 255);
    EXPECT_EQ(input.at(1, 0), 128);
    EXPECT_EQ(input.at(2, 0), (2 * 37 + 101) % 1024 / 4);
}

TEST_F(PreviewCommand, FrameBeyondTheEndLeavesNoSheet) {
    ASSERT_EQ(run("make_sample 16x8 3 in.y4m").status, 0);
    const CommandResult r = run("quillane preview in.y4m --frame 3 -o sheet.png");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("in.y4m has only 3 frames; there is no frame 3"), std::string::npos) << r.err;
    EXPECT_FALSE(exists("sheet.png"));
}

TEST_F(PreviewCommand, LargeFramesShowACentredRegionUnlessToldOtherwise) {
    ASSERT_EQ(run("make_sample 1300x200 1 wide.y4m && make_sample 45x20 1 small.y4m").status, 0);
    struct Case {
        const char* options;
        const char* input;
        cli::CropRegion region;
    };
    const Case cases[] = {
        {"", "wide.y4m", {640, 200, 330, 0}},  // wider than 1280: 640 wide, as tall as it is
        {"--crop full", "wide.y4m", {1300, 200, 0, 0}},
        {"--crop=20x10+7+3", "small.y4m", {20, 10, 7, 3}},
        {"--crop 45x20+0+0", "small.y4m", {45, 20, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        ASSERT_EQ(run(std::string("quillane preview --quiet ") + c.options + " " + c.input + " -o sheet.png").status, 0);
        expectTilesMatchCleanRuns("sheet.png", c.region, "", c.input, 0);
    }
    const CommandResult outside = run("quillane preview --crop 20x10+26+0 small.y4m -o sheet2.png");
    EXPECT_EQ(outside.status, 2);
    EXPECT_NE(outside.err.find("--crop 20x10+26+0 reaches outside the 45x20 frame (see quillane --help)"),
              std::string::npos) << outside.err;
    EXPECT_FALSE(exists("sheet2.png"));
}

// Ink in a cell's label band or the gaps around it: labels must stay in their
// own cell at any tile size, and be there at all.
TEST_F(PreviewCommand, LabelsStayInsideTheirCellsAtAnySize) {
    for (const char* geometry : {"8x2", "30x200", "1300x760"}) {
        SCOPED_TRACE(geometry);
        ASSERT_EQ(run(std::string("make_sample ") + geometry + " 1 in.y4m && quillane preview --quiet in.y4m -o sheet.png")
                      .status, 0);
        const GrayImage sheet = readPng(path("sheet.png"));
        std::uint32_t w = 0, h = 0;
        cli::parseGeometry(geometry, w, h);
        const bool cropped = w > cli::kWholeFrameWidth;
        const cli::SheetLayout layout = cropped ? cli::sheetLayout(640, 360) : cli::sheetLayout(w, h);
        ASSERT_EQ(sheet.width, layout.width);
        ASSERT_EQ(sheet.height, layout.height);
        const std::uint8_t background = sheet.at(0, 0);
        auto inkIn = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) {
            int ink = 0;
            for (std::uint32_t y = y0; y < y1; ++y)
                for (std::uint32_t x = x0; x < x1; ++x) ink += sheet.at(x, y) != background;
            return ink;
        };
        for (std::uint32_t tile = 0; tile < cli::kSheetTiles; ++tile) {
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
