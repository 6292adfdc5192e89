/*
 * Runs the preview command. It opens the input, as raw frames when --raw gave a size, reads the
 * one frame asked for and builds the preview sheet from it. It then encodes the sheet as PNG,
 * writes it to the output and reports on stderr unless quiet.
 */
#include "preview_command.h"

#include <cstdio>
#include <string>

#include "input_file.h"
#include "output_file.h"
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
    const StreamFormat& format = reader.format();
    // The crop is checked against the frame size before any frame is read, so a region outside the
    // frame fails early.
    const std::optional<CropRegion> requested = requestedRegion(options, format.width, format.height);
    reader.restrictTo(options.frame, 1);
    Frame frame;
    reader.read(frame);  // restrictTo saw that the frame is there; a truncated one throws here
    const PreviewSheet sheet =
        buildPreviewSheet(format, frame, options.frame, settings, rowFunctions, options.fields, options.threshold,
                          requested);
    const std::vector<std::uint8_t> png = encodePng(sheet.image);
    // The output is opened only once the PNG is built, and commit is what makes it appear.
    OutputFile output(options.output, options.replacing);
    output.write(png.data(), png.size());
    output.commit();
    if (options.quiet) return;
    const CropRegion& r = sheet.region;
    std::string shown;
    // The region is named only when it is not the whole frame.
    if (r.width != format.width || r.height != format.height)
        shown = "; region " + regionText(r) + " of " + geometry(format.width, format.height);
    std::fprintf(stderr, "quillane: wrote the preview of frame %llu (%ux%u%s) to %s\n",
                 static_cast<unsigned long long>(options.frame), sheet.image.width, sheet.image.height, shown.c_str(),
                 printable(options.output).c_str());
}

}  // namespace quillane::cli
