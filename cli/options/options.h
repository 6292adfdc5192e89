#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fields.h"
#include "output_file.h"
#include "filter_settings.h"
#include "instruction_sets.h"

namespace quillane::cli {

enum class Command {
    Clean,    // quillane INPUT OUTPUT
    Preview,  // quillane preview INPUT
};

// --frames START:COUNT, or START: for every frame from START on.
struct FrameRange {
    static constexpr std::uint64_t kToTheEnd = UINT64_MAX;
    std::uint64_t start = 0, count = kToTheEnd;
};

// --crop WxH+X+Y: a region of the frame, in luma pixels.
struct CropRegion {
    std::uint32_t width = 0, height = 0, x = 0, y = 0;
};

struct Options {
    Command command = Command::Clean;
    std::optional<std::uint32_t> rawWidth, rawHeight;  // --raw WxH
    std::int32_t strength = kDefaultStrength;
    double threshold = kDefaultThreshold;
    std::int32_t type = kDefaultType;
    std::int32_t debug = kDefaultDebug;
    FieldsChoice fields = FieldsChoice::Auto;
    std::string preset;  // --preset, whose settings apply where none is given; empty means none
    std::optional<Isa> isa;  // --isa; empty means auto
    std::string input, output;  // the output of preview is the sheet
    unsigned threads = 0;        // --threads; 0 (the default) means one per core
    bool quiet = false, stats = false;
    Replacing replacing = Replacing::UnlessReadOnly;  // --no-clobber, --force
    std::optional<FrameRange> frames;  // --frames; empty means all
    std::uint64_t frame = 0;           // --frame, the frame a preview shows
    std::optional<CropRegion> crop;    // --crop; empty means the default for the frame size
    bool fullFrame = false;            // --crop full
    bool help = false, version = false;
};

// Exit statuses of the command.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // input, output or processing failed
inline constexpr int kExitUsage = 2;    // bad command line or refused setting

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // one line, when options is empty
};

// Parses and checks the command line, the filter settings included.
ParseResult parseOptions(const std::vector<std::string>& args);

inline constexpr unsigned kMaxThreads = 1024;
inline constexpr const char* kDefaultSheet = "preview.png";

// Parses "WxH" (or "WXH") with both in 1..UINT32_MAX; false on anything else.
bool parseGeometry(const std::string& text, std::uint32_t& width, std::uint32_t& height);

// The --help text; the man page is made from it too.
std::string usageText();

}  // namespace quillane::cli
