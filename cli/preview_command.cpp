/*
 * Writes a PNG preview sheet of one frame. The input is opened, with its geometry given by --raw
 * when set, and the region to show is chosen from the stream's format. The reader is then limited
 * to the single frame asked for, and the sheet built from that frame is encoded in memory. The
 * output file receives the PNG and is committed only after the whole PNG is written.
 */
#include "preview_command.h"

#include <cstdio>

#include "file_io.h"
#include "frame_reader.h"
#include "message_text.h"
#include "png_encoding.h"
#include "preview_sheet.h"

namespace quillane::cli {

void runPreview(const Options& options, const FilterSettings& settings, const RowFunctions& rowFunctions) {
    InputFile input(options.input);
    std::optional<RawGeometry> raw;
    if (options.rawWidth) raw = RawGeometry{*options.rawWidth, *options.rawHeight};
    FrameReader reader(input, raw);
    // The region is settled from the format alone, so a --crop that does not fit throws before any
    // frame data is read.
    const CropRegion region = previewRegion(options, reader.format().width, reader.format().height);
    // Limits the reader to one frame, the one numbered options.frame.
    reader.restrictTo(options.frame, 1);
    Frame frame;
    reader.read(frame);  // restrictTo saw that the frame is there; a truncated one throws here
    const GrayImage sheet =
        buildPreviewSheet(reader.format(), frame, options.frame, settings, rowFunctions, options.threshold, region);
    const std::vector<std::uint8_t> png = encodePng(sheet);
    OutputFile output(options.output, options.replacing);
    output.write(png.data(), png.size());
    // Until this commit the output path does not show the partial file.
    output.commit();
    if (!options.quiet)
        std::fprintf(stderr, "quillane: wrote the preview of frame %llu (%ux%u) to %s\n",
                     static_cast<unsigned long long>(options.frame), sheet.width, sheet.height, printable(options.output).c_str());
}

}  // namespace quillane::cli
