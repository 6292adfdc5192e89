/*
 * Turns the argument list into Options or a one-line error. The first argument may choose preview;
 * kOptions says which options exist, which command each applies to and whether it takes a value,
 * and applyOption reads each value into its field while GivenSettings keeps the text given for
 * each filter setting. Once every argument is read, a preset fills the settings not given by name,
 * the settings are judged together and the positional paths are counted; --help and --version skip
 * those steps. usageText holds the whole help text as one written block.
 */
#include "options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "message_text.h"
#include "presets.h"
#include "stream_format.h"

#include "isa_choice.h"

namespace quillane::cli {
namespace {

// Which command accepts an option; parseOptions refuses one given under the other command with its
// own message.
enum class Scope { Both, CleanOnly, PreviewOnly };

struct OptionRule {
    std::string_view name;
    bool takesValue;
    Scope scope;
};

// Looked up by exact name only. Each entry that takes a value needs a branch in applyOption, and
// parseOptions treats any flag other than -h, --help, --version and --quiet as --stats, so a new
// flag needs a branch there too.
constexpr OptionRule kOptions[] = {
    {"-h", false, Scope::Both},          {"--help", false, Scope::Both},
    {"--version", false, Scope::Both},   {"--quiet", false, Scope::Both},
    {"--stats", false, Scope::CleanOnly}, {"--raw", true, Scope::Both},
    {"--strength", true, Scope::Both},   {"--threshold", true, Scope::Both},
    {"--type", true, Scope::Both},       {"--debug", true, Scope::CleanOnly},
    {"--isa", true, Scope::Both},        {"--threads", true, Scope::CleanOnly},
    {"--frames", true, Scope::CleanOnly}, {"--frame", true, Scope::PreviewOnly},
    {"--crop", true, Scope::PreviewOnly}, {"-o", true, Scope::PreviewOnly},
    {"--preset", true, Scope::Both},
};

// Linear search over the table; the first entry with an equal name wins, and a name with "=value"
// attached never matches because parseOptions cuts that part off first.
const OptionRule* findOption(std::string_view name) {
    for (const OptionRule& rule : kOptions)
        if (rule.name == name) return &rule;
    return nullptr;
}

bool parseInt64(const std::string& text, long long& value) {
    // strtoll skips leading whitespace by itself, so " 5" would parse as 5 without this check;
    // empty text is refused here too.
    if (text.empty() || text.find_first_of(" \t\n") != std::string::npos) return false;
    char* end = nullptr;
    // Cleared so that only this call's ERANGE counts: "99999999999999999999" overflows and is
    // refused.
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be used: "12a" and "0x10" stop at a letter in base 10 and are refused,
    // while a leading sign as in "+5" or "-3" is accepted.
    return errno == 0 && *end == '\0';
}

// Parsed as 64 bits first, then anything outside int32 is refused, so "3000000000" fails rather
// than wrapping.
bool parseInt32(const std::string& text, std::int32_t& value) {
    long long v = 0;
    if (!parseInt64(text, v) || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// A count from 0: negative numbers are refused, so the cast to unsigned keeps the value.
bool parseCount(const std::string& text, std::uint64_t& value) {
    long long v = 0;
    if (!parseInt64(text, v) || v < 0) return false;
    value = static_cast<std::uint64_t>(v);
    return true;
}

// Accepts any form strtod reads, such as "1.5", "1e1" or "inf", as long as no whitespace appears
// and the whole text is used.
bool parseReal(const std::string& text, double& value) {
    if (text.empty() || text.find_first_of(" \t\n") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // NaN and out-of-range values get through here: the filter's own checks refuse them.
    return *end == '\0';
}

// Split at the first colon: "250:250" gives start 250 and count 250; "250:" fails on its empty
// count, "250:0" on the zero, and text with no colon is refused.
bool parseFrameRange(const std::string& text, FrameRange& range) {
    const auto colon = text.find(':');
    return colon != std::string::npos && parseCount(text.substr(0, colon), range.start) &&
           parseCount(text.substr(colon + 1), range.count) && range.count > 0;
}

// Geometry before the first '+', then X and Y split at the next: "640x360+100+50" gives 640 by 360
// at 100,50, while "640x360+100" lacks the second '+' and "1x1+2+3+4" leaves "3+4" as Y, which
// does not parse.
bool parseCrop(const std::string& text, CropRegion& crop) {
    const auto plus = text.find('+');
    if (plus == std::string::npos || !parseGeometry(text.substr(0, plus), crop.width, crop.height)) return false;
    const std::string offsets = text.substr(plus + 1);
    const auto second = offsets.find('+');
    std::uint64_t x = 0, y = 0;
    // Offsets are read as 64-bit counts and bounded to the uint32 fields before narrowing, so a
    // negative or oversized offset is refused rather than truncated.
    if (second == std::string::npos || !parseCount(offsets.substr(0, second), x) ||
        !parseCount(offsets.substr(second + 1), y) || x > std::numeric_limits<std::uint32_t>::max() ||
        y > std::numeric_limits<std::uint32_t>::max())
        return false;
    crop.x = static_cast<std::uint32_t>(x);
    crop.y = static_cast<std::uint32_t>(y);
    return true;
}

// The value as given, for the messages of refused settings.
struct GivenSettings {
    // Filled only after a value parses, and an empty value never parses, so empty text means the
    // setting was not given by name.
    std::string strength, threshold, type;
};

// settingsError judges the merged values; its sentence is matched against the known messages to
// name the option and quote what was given for it.
std::string settingsRefusal(const Options& o, const GivenSettings& given) {
    const char* refusal = settingsError(o.strength, thresholdToSingle(o.threshold), o.type);
    if (refusal == nullptr) return {};
    const std::string sentence(refusal);
    if (sentence == kMessageStrength) return sentence + " --strength was " + given.strength;
    if (sentence == kMessageThreshold) return sentence + " --threshold was " + given.threshold;
    // Any sentence other than the strength and threshold ones is reported against --type.
    return sentence + " --type was " + given.type;
}

// Reads one option's value into `o`; an error line, or empty when it is taken.
std::string applyOption(std::string_view name, const std::string& v, Options& o, GivenSettings& given) {
    if (name == "--raw") {
        std::uint32_t w = 0, h = 0;
        // parseGeometry checks the form and that both sides are at least 1; packedGeometryError
        // then judges the pair as packed frame geometry.
        if (!parseGeometry(v, w, h)) return "--raw takes WIDTHxHEIGHT with both at least 1, not " + inQuotes(v);
        if (std::string error = packedGeometryError(w, h); !error.empty()) return "--raw " + v + ": " + error;
        o.rawWidth = w;
        o.rawHeight = h;
    } else if (name == "--strength") {
        if (!parseInt32(v, o.strength)) return "--strength takes an integer, not " + inQuotes(v);
        given.strength = v;
    } else if (name == "--threshold") {
        if (!parseReal(v, o.threshold)) return "--threshold takes a number, not " + inQuotes(v);
        given.threshold = v;
    } else if (name == "--type") {
        if (!parseInt32(v, o.type)) return "--type takes an integer, not " + inQuotes(v);
        given.type = v;
    } else if (name == "--preset") {
        if (findPreset(v) == nullptr) return "--preset takes " + presetNames() + ", not " + inQuotes(v);
        o.preset = v;
    } else if (name == "--debug") {
        if (!parseInt32(v, o.debug)) return "--debug takes an integer, not " + inQuotes(v);
    } else if (name == "--isa") {
        // Cleared first, so a later "--isa auto" undoes an earlier explicit choice; the last --isa
        // given wins.
        o.isa.reset();
        if (v != "auto") {
            o.isa = parseIsa(v);
            if (!o.isa) return "--isa takes scalar, sse4.1, avx2, avx512 or auto, not " + inQuotes(v);
        }
    } else if (name == "--threads") {
        long long n = 0;
        // The bounds are checked on the 64-bit value before narrowing to unsigned, so "4294967297"
        // cannot wrap to 1; 0 is refused as well.
        if (!parseInt64(v, n) || n < 1 || n > kMaxThreads)
            return "--threads takes a whole number from 1 to " + std::to_string(kMaxThreads) + ", not " + inQuotes(v);
        o.threads = static_cast<unsigned>(n);
    } else if (name == "--frames") {
        FrameRange range;
        if (!parseFrameRange(v, range))
            return "--frames takes START:COUNT (frames from 0, COUNT at least 1, e.g. 250:250), not " + inQuotes(v);
        o.frames = range;
    } else if (name == "--frame") {
        if (!parseCount(v, o.frame)) return "--frame takes a frame number from 0, not " + inQuotes(v);
    } else if (name == "--crop") {
        CropRegion crop;
        // "full" sets fullFrame and drops any earlier region; a region clears fullFrame, so the
        // last --crop given wins either way.
        o.fullFrame = v == "full";
        o.crop.reset();
        if (!o.fullFrame) {
            if (!parseCrop(v, crop)) return "--crop takes WxH+X+Y (e.g. 640x360+100+50) or full, not " + inQuotes(v);
            o.crop = crop;
        }
    } else if (name == "-o") {
        o.output = v;
    } else {
        return "unknown option " + std::string(name);  // a table entry without a branch here
    }
    return {};
}

}  // namespace

// Splits at the first lowercase 'x': "640x360" gives 640 and 360, "640X360" is refused for want of
// that 'x', and "x360" fails on its empty width.
bool parseGeometry(const std::string& text, std::uint32_t& width, std::uint32_t& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!parseInt64(text.substr(0, x), w) || !parseInt64(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > std::numeric_limits<std::uint32_t>::max() || h > std::numeric_limits<std::uint32_t>::max())
        return false;
    width = static_cast<std::uint32_t>(w);
    height = static_cast<std::uint32_t>(h);
    return true;
}

// Arguments are read left to right and each value is applied at once; the first error ends parsing
// with a printable message and no Options.
ParseResult parseOptions(const std::vector<std::string>& args) {
    Options o;
    GivenSettings given;
    std::vector<std::string> positional;
    auto fail = [](const std::string& message) { return ParseResult{std::nullopt, printable(message)}; };
    std::size_t first = 0;
    // Only the very first argument can choose preview; anywhere else "preview" is a positional
    // path.
    if (!args.empty() && args[0] == "preview") {
        o.command = Command::Preview;
        first = 1;
    }
    const bool preview = o.command == Command::Preview;

    bool optionsEnded = false;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" is a path for standard input or output, not an option, and after "--" every
        // argument is positional even if it starts with '-'.
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            positional.push_back(a);
            continue;
        }
        if (a == "--") {
            optionsEnded = true;
            continue;
        }
        // --name=value as well as --name value
        const auto equals = a.rfind("--", 0) == 0 ? a.find('=') : std::string::npos;
        const std::string name = a.substr(0, equals);
        const OptionRule* rule = findOption(name);
        if (rule == nullptr) return fail("unknown option " + name);
        // Scope is checked before the value is read, so a misplaced option is refused even when
        // its value would be bad.
        if (rule->scope == Scope::CleanOnly && preview) return fail(name + " does not apply to preview");
        if (rule->scope == Scope::PreviewOnly && !preview) return fail(name + " applies only to preview");
        if (!rule->takesValue) {
            if (equals != std::string::npos) return fail(name + " takes no value");
            // The five flags in kOptions are -h, --help, --version, --quiet and --stats, so the
            // last else can only be --stats.
            if (name == "-h" || name == "--help") o.help = true;
            else if (name == "--version") o.version = true;
            else if (name == "--quiet") o.quiet = true;
            else o.stats = true;
            continue;
        }
        std::string value;
        if (equals != std::string::npos) value = a.substr(equals + 1);
        else if (i + 1 < args.size()) value = args[++i];
        else return fail("option " + name + " needs a value");
        if (std::string error = applyOption(name, value, o, given); !error.empty()) return fail(error);
    }
    // --help and --version skip the preset, the settings check and the path count, so "quillane
    // --help" needs no INPUT or OUTPUT.
    if (o.help || o.version) return ParseResult{o, {}};
    // A setting given by name wins over the preset, before or after it.
    if (const Preset* preset = findPreset(o.preset)) {
        if (given.strength.empty()) o.strength = preset->strength;
        if (given.threshold.empty()) o.threshold = preset->threshold;
        if (given.type.empty()) o.type = preset->type;
    }
    // Checked after the preset merge, so values taken from a preset are judged as well as those
    // given by name.
    if (std::string refusal = settingsRefusal(o, given); !refusal.empty()) return fail(refusal);
    if (preview) {
        if (positional.size() != 1) return fail("preview expects one INPUT (use - for standard input)");
        o.input = positional[0];
        if (o.output.empty()) o.output = kDefaultSheet;
        return ParseResult{o, {}};
    }
    // A clean needs exactly two paths; "-" for either counts like any other path.
    if (positional.size() != 2) return fail("expected INPUT and OUTPUT (use - for standard input or output)");
    o.input = positional[0];
    o.output = positional[1];
    return ParseResult{o, {}};
}

// The option lines here are written by hand, apart from kOptions, so an added option needs its
// help line here as well; the preset list is spliced in after the --preset line.
std::string usageText() {
    return "Usage: quillane [options] INPUT OUTPUT\n"
           "  or:  quillane preview [options] INPUT [--frame N] [-o SHEET.png]\n"
           "\n"
           "Cleans the luma of video frames; chroma passes through unchanged.\n"
           "INPUT is a YUV4MPEG2 stream (8-bit: C420jpeg, C420paldv, C420mpeg2, C420, C422,\n"
           "C444, C411, Cmono; 4:2:0 when C is absent) or, with --raw, packed YUY2 frames\n"
           "(2*W*H bytes each, back to back). OUTPUT has the same form; headers and FRAME\n"
           "lines pass through unchanged. Paths may be - for standard input or output.\n"
           "\n"
           "preview writes one PNG with the input luma, the cleaned luma, their difference\n"
           "amplified and debug views 1 to 5 of one frame, labelled, for tuning the settings.\n"
           "\n"
           "Options:\n"
           "  --raw WxH          input is packed YUY2 of this geometry (even width)\n"
           "  --strength N       gain of the restored detail, 0 to 128 (default 11; 8 is unit gain)\n"
           "  --threshold X      coring level of the detail, 0 to 128 (default 1.0)\n"
           "  --type T           smoothing kernel: 0 binomial, 1 box, 2 cross trimmed mean (default 0)\n"
           "  --preset NAME      the settings for a common kind of damage; a setting also\n"
           "                     given by its own option wins over the preset's:\n" +
           presetHelp() +
           "  --debug D          1 smoothed luma, 2 detail+128, 3 refined detail/4+128,\n"
           "                     4 cored detail/4+128, 5 scaled detail+128; other values: cleaned output\n"
           "  --isa I            scalar, sse4.1, avx2, avx512 or auto (default auto); same output\n"
           "  --threads N        workers cleaning frames in parallel, 1 to 1024 (default: one per core)\n"
           "  --frames S:C       clean only C frames from frame S (from 0); the output keeps the\n"
           "                     input's header, so chunks cleaned apart can be joined\n"
           "  --quiet            no progress and no messages on standard error\n"
           "  --stats            print the summary line even when standard error is not a terminal\n"
           "  --frame N          preview: the frame to show, from 0 (default 0)\n"
           "  --crop WxH+X+Y     preview: show this region of the frame, or full for all of it\n"
           "                     (default: all of it up to 640x360, else the 640x360 region\n"
           "                     with the most detail)\n"
           "  -o SHEET.png       preview: where to write the sheet (default preview.png)\n"
           "  -h, --help         this text\n"
           "  --version          print the version\n"
           "Options also take the form --name=value; -- ends the options.\n"
           "\n"
           "A regular output file appears only when complete: on failure or interruption it\n"
           "is not left behind and an existing file of that name is untouched.\n"
           "\n"
           "exit status: 0 success; 1 input or output failure (bad or truncated input,\n"
           "write error, output reader gone); 2 bad command line or refused setting;\n"
           "129, 130, 143 interrupted by SIGHUP, SIGINT, SIGTERM.\n"
           "\n"
           "Examples:\n"
           "  ffmpeg -i in.mkv -f yuv4mpegpipe - | quillane --preset grain - out.y4m\n"
           "\n"
           "  quillane preview --preset specks clip.y4m --frame 40 -o sheet.png\n"
           "\n"
           "  quillane --preset heavy-grain --threshold 12 in.y4m out.y4m\n"
           "\n"
           "How to choose the settings, with measured figures: docs/choosing-settings.md\n"
           "in the source.\n";
}

}  // namespace quillane::cli
