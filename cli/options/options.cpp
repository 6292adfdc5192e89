/*
 * Turns the argument list into Options or a one-line error, driven by one table: each entry holds
 * an option's names, value name, scope, help text and an apply function, so parseOptions
 * dispatches values through entry->apply and usageText builds its option lines from the same
 * entries. Filter settings given by name are recorded in Parsing::given, indexed by
 * RefusedSetting, so a preset fills only those left unnamed and a refused setting can be quoted
 * back. Values are checked as they are read; the preset merge, the settings check and the
 * positional count come only after every argument is seen, and --help or --version skip them.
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

// Which command accepts an option; parseOptions refuses one given under the other command before
// reading its value.
enum class Scope { Both, CleanOnly, PreviewOnly };

// What parsing has gathered: the options, and each filter setting as given,
// for the message that refuses it.
struct Parsing {
    Options options;
    std::string given[4];  // by RefusedSetting
};

// Takes one option's value (empty for a flag); an error line, or empty when taken.
using ApplyOption = std::string (*)(const std::string& value, Parsing& p);

// Everything about one option: parsing, --help (hence the man page and the
// completion, both made from --help) come from this one entry.
struct OptionEntry {
    std::string_view shortName;  // "-h", or empty
    std::string_view name;       // "--help"; a short option alone has only a name
    std::string_view valueName;  // empty for a flag
    Scope scope;
    std::string help;            // lines after the first are indented under it
    ApplyOption apply;
};

// strtoll skips leading whitespace itself, so " 5" would parse without the up-front check;
// clearing errno lets only this call's ERANGE refuse "99999999999999999999", and the end test
// refuses "12a" while accepting "+5".
bool parseInt64(const std::string& text, long long& value) {
    if (text.empty() || text.find_first_of(" \t\n") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

// Checked as 64 bits first, so "3000000000" is refused instead of wrapping into int32.
bool parseInt32(const std::string& text, std::int32_t& value) {
    long long v = 0;
    if (!parseInt64(text, v) || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

// Negative numbers are refused, so the cast to uint64 keeps the value.
bool parseCount(const std::string& text, std::uint64_t& value) {
    long long v = 0;
    if (!parseInt64(text, v) || v < 0) return false;
    value = static_cast<std::uint64_t>(v);
    return true;
}

// Takes whatever strtod reads, "1.5", "1e1" or "inf" alike, as long as no whitespace appears and
// the whole text is used.
bool parseReal(const std::string& text, double& value) {
    if (text.empty() || text.find_first_of(" \t\n") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // NaN and out-of-range values get through here: the filter's own checks refuse them.
    return *end == '\0';
}

// "250:250" gives start 250 and count 250; "250:" sets only the start, leaving range.count as
// FrameRange starts it; "250:0" and text with no colon are refused.
bool parseFrameRange(const std::string& text, FrameRange& range) {
    const auto colon = text.find(':');
    if (colon == std::string::npos || !parseCount(text.substr(0, colon), range.start)) return false;
    const std::string count = text.substr(colon + 1);
    if (count.empty()) return true;  // to the end
    return parseCount(count, range.count) && range.count > 0;
}

// Geometry before the first '+', then X and Y split at the next: "640x360+100+50" gives a 640 by
// 360 region at 100,50, while "640x360+100" lacks the second '+' and "1x1+2+3+4" leaves "3+4" as
// Y, which fails.
bool parseCrop(const std::string& text, CropRegion& crop) {
    const auto plus = text.find('+');
    if (plus == std::string::npos || !parseGeometry(text.substr(0, plus), crop.width, crop.height)) return false;
    const std::string offsets = text.substr(plus + 1);
    const auto second = offsets.find('+');
    std::uint64_t x = 0, y = 0;
    // Offsets are read as 64-bit counts and bounded to uint32 before narrowing, so a negative or
    // oversized offset is refused rather than truncated.
    if (second == std::string::npos || !parseCount(offsets.substr(0, second), x) ||
        !parseCount(offsets.substr(second + 1), y) || x > std::numeric_limits<std::uint32_t>::max() ||
        y > std::numeric_limits<std::uint32_t>::max())
        return false;
    crop.x = static_cast<std::uint32_t>(x);
    crop.y = static_cast<std::uint32_t>(y);
    return true;
}


// Shared by the integer settings: parses into the Options field and records the text in
// given[setting] only on success, and an empty value never parses, so empty given text means the
// setting was not named.
std::string takeSetting(std::int32_t& field, RefusedSetting setting, std::string_view option, const std::string& v,
                        Parsing& p) {
    if (!parseInt32(v, field)) return std::string(option) + " takes an integer, not " + inQuotes(v);
    p.given[static_cast<int>(setting)] = v;
    return {};
}

// Built once, on the first call, as a function-local static; its order is the order of the option
// lines in --help, and names must not repeat, since findOption returns the first match.
const std::vector<OptionEntry>& optionTable() {
    static const std::vector<OptionEntry> table = {
        {"", "--raw", "WxH", Scope::Both, "input is packed YUY2 of this geometry (even width)",
         [](const std::string& v, Parsing& p) -> std::string {
             std::uint32_t w = 0, h = 0;
             // parseGeometry checks the form and that both sides are at least 1;
             // packedGeometryError then judges the pair as packed frame geometry.
             if (!parseGeometry(v, w, h)) return "--raw takes WIDTHxHEIGHT with both at least 1, not " + inQuotes(v);
             if (std::string error = packedGeometryError(w, h); !error.empty()) return "--raw " + v + ": " + error;
             p.options.rawWidth = w;
             p.options.rawHeight = h;
             return {};
         }},
        {"", "--strength", "N", Scope::Both, "gain of the restored detail, 0 to 128 (default 11; 8 is unit gain)",
         [](const std::string& v, Parsing& p) {
             return takeSetting(p.options.strength, RefusedSetting::Strength, "--strength", v, p);
         }},
        {"", "--threshold", "X", Scope::Both, "coring level of the detail, 0 to 128 (default 1.0)",
         [](const std::string& v, Parsing& p) -> std::string {
             if (!parseReal(v, p.options.threshold)) return "--threshold takes a number, not " + inQuotes(v);
             // Recorded only after a successful parse, as takeSetting does for the integer
             // settings.
             p.given[static_cast<int>(RefusedSetting::Threshold)] = v;
             return {};
         }},
        {"", "--type", "T", Scope::Both, "smoothing kernel: 0 binomial, 1 box, 2 cross trimmed mean (default 0)",
         [](const std::string& v, Parsing& p) {
             return takeSetting(p.options.type, RefusedSetting::Type, "--type", v, p);
         }},
        {"", "--preset", "NAME", Scope::Both,
         "the settings for a common kind of damage; a setting also\n"
         "given by its own option wins over the preset's:\n" + presetHelp(),
         [](const std::string& v, Parsing& p) -> std::string {
             if (findPreset(v) == nullptr) return "--preset takes " + presetNames() + ", not " + inQuotes(v);
             p.options.preset = v;
             return {};
         }},
        {"", "--debug", "D", Scope::CleanOnly,
         "1 smoothed luma, 2 detail+128, 3 refined detail/4+128,\n"
         "4 cored detail/4+128, 5 scaled detail+128; other values: cleaned output",
         [](const std::string& v, Parsing& p) -> std::string {
             if (!parseInt32(v, p.options.debug)) return "--debug takes an integer, not " + inQuotes(v);
             return {};
         }},
        {"", "--fields", "F", Scope::Both,
         "auto: clean each field of an interlaced frame (y4m It, Ib, or Im\n"
         "with the frame's own tag) as a picture of its own; on: every frame,\n"
         "as raw captures need; off: whole frames, as the plugins (default auto)",
         [](const std::string& v, Parsing& p) -> std::string {
             const std::optional<FieldsChoice> choice = parseFieldsChoice(v);
             if (!choice) return "--fields takes auto, on or off, not " + inQuotes(v);
             p.options.fields = *choice;
             return {};
         }},
        {"", "--isa", "I", Scope::Both, isaNameList() + " or auto (default auto); same output",
         [](const std::string& v, Parsing& p) -> std::string {
             // Cleared first, so "--isa auto" after an explicit choice undoes it; the last --isa
             // given wins.
             p.options.isa.reset();
             if (v == "auto") return {};
             p.options.isa = parseIsa(v);
             if (!p.options.isa) return "--isa takes " + isaNameList() + " or auto, not " + inQuotes(v);
             return {};
         }},
        {"", "--threads", "N", Scope::CleanOnly,
         "workers cleaning frames in parallel, 1 to 1024, or 0 (the default) for\n"
         "one per core",
         [](const std::string& v, Parsing& p) -> std::string {
             // 0 is accepted and leaves the count to workerCount's one per core; the bounds are
             // checked on the 64-bit value before narrowing, so "4294967297" cannot wrap to 1.
             long long n = 0;
             if (!parseInt64(v, n) || n < 0 || n > kMaxThreads)
                 return "--threads takes a whole number from 0 (one per core) to " + std::to_string(kMaxThreads) +
                        ", not " + inQuotes(v);
             p.options.threads = static_cast<unsigned>(n);
             return {};
         }},
        {"", "--frames", "S:C", Scope::CleanOnly,
         "clean only C frames from frame S (from 0), or with S: every frame\n"
         "from S on; the output keeps the input's header, so chunks cleaned\n"
         "apart can be joined",
         [](const std::string& v, Parsing& p) -> std::string {
             FrameRange range;
             if (!parseFrameRange(v, range))
                 return "--frames takes START:COUNT or START: (frames from 0, COUNT at least 1, e.g. 250:250), not " +
                        inQuotes(v);
             p.options.frames = range;
             return {};
         }},
        {"-n", "--no-clobber", "", Scope::Both, "never replace an existing output file (wins over --force)",
         [](const std::string&, Parsing& p) -> std::string {
             // Never stays once set, because --force checks for it, so "-n --force" and "--force
             // -n" both end in Never.
             p.options.replacing = Replacing::Never;
             return {};
         }},
        {"", "--force", "", Scope::Both, "replace an existing output file even where it is read-only",
         [](const std::string&, Parsing& p) -> std::string {
             if (p.options.replacing != Replacing::Never) p.options.replacing = Replacing::Always;
             return {};
         }},
        {"", "--quiet", "", Scope::Both, "no progress and no messages on standard error",
         [](const std::string&, Parsing& p) -> std::string {
             p.options.quiet = true;
             return {};
         }},
        {"", "--stats", "", Scope::CleanOnly,
         "print the summary line even when standard error is not a terminal",
         [](const std::string&, Parsing& p) -> std::string {
             p.options.stats = true;
             return {};
         }},
        {"", "--frame", "N", Scope::PreviewOnly, "preview: the frame to show, from 0 (default 0)",
         [](const std::string& v, Parsing& p) -> std::string {
             if (!parseCount(v, p.options.frame)) return "--frame takes a frame number from 0, not " + inQuotes(v);
             return {};
         }},
        {"", "--crop", "WxH+X+Y", Scope::PreviewOnly,
         "preview: show this region of the frame, or full for all of it\n"
         "(default: all of it up to 640x360, else the 640x360 region\n"
         "with the most detail)",
         [](const std::string& v, Parsing& p) -> std::string {
             Options& o = p.options;
             // "full" sets fullFrame and drops any earlier region; a region clears fullFrame, so
             // the last --crop wins either way.
             o.fullFrame = v == "full";
             o.crop.reset();
             if (o.fullFrame) return {};
             CropRegion crop;
             if (!parseCrop(v, crop))
                 return "--crop takes WxH+X+Y (e.g. 640x360+100+50) or full, not " + inQuotes(v);
             o.crop = crop;
             return {};
         }},
        {"", "-o", "SHEET.png", Scope::PreviewOnly, "preview: where to write the sheet (default preview.png)",
         [](const std::string& v, Parsing& p) -> std::string {
             p.options.output = v;
             return {};
         }},
        {"-h", "--help", "", Scope::Both, "this text",
         [](const std::string&, Parsing& p) -> std::string {
             p.options.help = true;
             return {};
         }},
        {"", "--version", "", Scope::Both, "print the version",
         [](const std::string&, Parsing& p) -> std::string {
             p.options.version = true;
             return {};
         }},
    };
    return table;
}

// Matches the long name or, where one exists, the short name, so "-h" and "--help" reach the same
// entry; entries with no short name skip that comparison.
const OptionEntry* findOption(std::string_view name) {
    for (const OptionEntry& entry : optionTable())
        if (entry.name == name || (!entry.shortName.empty() && entry.shortName == name)) return &entry;
    return nullptr;
}

// The refusal of the filter settings, with the value given for the one refused.
std::string settingsRefusal(const Parsing& p) {
    // firstRefusedSetting judges the merged values; the setting it refuses picks both the option
    // named in the message and the text quoted from given.
    const Options& o = p.options;
    const RefusedSetting refused = firstRefusedSetting(o.strength, thresholdToSingle(o.threshold), o.type);
    if (refused == RefusedSetting::None) return {};
    // Indexed by RefusedSetting, as given is, so its order has to follow that enumeration's
    // values.
    constexpr std::string_view kOptionOf[] = {"", "--strength", "--threshold", "--type"};
    const int index = static_cast<int>(refused);
    return std::string(refusalMessage(refused)) + " " + std::string(kOptionOf[index]) + " was " + p.given[index];
}

// "  --name VALUE" and the help, from the help column on.
std::string optionHelp(const OptionEntry& entry) {
    // Pads to the help column: "  --raw WxH" is 11 characters, so 10 spaces follow and the help
    // starts at column 21, and "  -n, --no-clobber" at 18 gets 3; a heading of 20 characters or
    // more gets a single space.
    constexpr std::size_t kHelpColumn = 21;
    std::string line = "  ";
    if (!entry.shortName.empty()) line.append(entry.shortName).append(", ");
    line.append(entry.name);
    if (!entry.valueName.empty()) line.append(" ").append(entry.valueName);
    line.append(line.size() + 1 < kHelpColumn ? kHelpColumn - line.size() : 1, ' ');
    for (char c : entry.help) {
        line += c;
        // Each line break in the help is followed by 21 spaces, so continuation lines, the preset
        // list among them, line up under the first.
        if (c == '\n') line.append(kHelpColumn, ' ');
    }
    line += '\n';
    return line;
}

}  // namespace

bool parseGeometry(const std::string& text, std::uint32_t& width, std::uint32_t& height) {
    // Either 'x' or 'X' separates the sides: "640x360" and "640X360" both give 640 and 360, and
    // "x360" fails on its empty width.
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!parseInt64(text.substr(0, x), w) || !parseInt64(text.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > std::numeric_limits<std::uint32_t>::max() || h > std::numeric_limits<std::uint32_t>::max())
        return false;
    width = static_cast<std::uint32_t>(w);
    height = static_cast<std::uint32_t>(h);
    return true;
}


// Arguments are read left to right and each value is applied at once through its entry; the first
// error ends parsing with a printable message and no Options.
ParseResult parseOptions(const std::vector<std::string>& args) {
    Parsing p;
    Options& o = p.options;
    std::vector<std::string> positional;
    auto fail = [](const std::string& message) { return ParseResult{std::nullopt, printable(message)}; };
    std::size_t first = 0;
    // Only the very first argument can choose preview; anywhere else the word is a positional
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
        // Only names starting with "--" are split at '=', so "-o=x" is looked up whole and refused
        // as unknown.
        const std::string name = a.substr(0, equals);
        const OptionEntry* entry = findOption(name);
        if (entry == nullptr) return fail("unknown option " + name);
        // Scope is checked before the value is read, so a misplaced option is refused even when
        // its value would be bad.
        if (entry->scope == Scope::CleanOnly && preview) return fail(name + " does not apply to preview");
        if (entry->scope == Scope::PreviewOnly && !preview) return fail(name + " applies only to preview");
        std::string value;
        if (entry->valueName.empty()) {
            if (equals != std::string::npos) return fail(name + " takes no value");
        } else if (equals != std::string::npos) {
            value = a.substr(equals + 1);
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, so "--threshold -3" reads -3 as
            // the value.
            value = args[++i];
        } else {
            return fail("option " + name + " needs a value");
        }
        // Flags reach their apply with an empty value, which they ignore.
        if (std::string error = entry->apply(value, p); !error.empty()) return fail(error);
    }
    // --help and --version skip the preset, the settings check and the path count, so "quillane
    // --help" needs no paths.
    if (o.help || o.version) return ParseResult{o, {}};
    // A setting given by name wins over the preset, before or after it.
    if (const Preset* preset = findPreset(o.preset)) {
        // Empty given text means the option was not named, since takeSetting and the threshold
        // entry record text only after it parses.
        auto unnamed = [&](RefusedSetting setting) { return p.given[static_cast<int>(setting)].empty(); };
        if (unnamed(RefusedSetting::Strength)) o.strength = preset->strength;
        if (unnamed(RefusedSetting::Threshold)) o.threshold = preset->threshold;
        if (unnamed(RefusedSetting::Type)) o.type = preset->type;
    }
    // Checked after the merge, so values taken from a preset are judged as well.
    if (std::string refusal = settingsRefusal(p); !refusal.empty()) return fail(refusal);
    if (preview) {
        if (positional.size() != 1) return fail("preview expects one INPUT (use - for standard input)");
        o.input = positional[0];
        if (o.output.empty()) o.output = kDefaultSheet;
        return ParseResult{o, {}};
    }
    // A clean needs exactly two paths; "-" counts like any other.
    if (positional.size() != 2) return fail("expected INPUT and OUTPUT (use - for standard input or output)");
    o.input = positional[0];
    o.output = positional[1];
    return ParseResult{o, {}};
}

// Only the option lines are generated, one per table entry in table order; the text around them is
// fixed.
std::string usageText() {
    std::string text =
        "Usage: quillane [options] INPUT OUTPUT\n"
        "  or:  quillane preview [options] INPUT [--frame N] [-o SHEET.png]\n"
        "\n"
        "Cleans the luma of video frames; chroma passes through unchanged.\n"
        "INPUT is a YUV4MPEG2 stream (8-bit: C420jpeg, C420paldv, C420mpeg2, C420, C422,\n"
        "C444, C411, Cmono; 4:2:0 when C is absent; 9 to 16 bits: C420p10, C422p12,\n"
        "C444p16, Cmono10 and the like, as ffmpeg writes them with -strict -1, each\n"
        "cleaned at its depth) or, with --raw, packed YUY2 frames\n"
        "(2*W*H bytes each, back to back). OUTPUT has the same form; headers and FRAME\n"
        "lines pass through unchanged. Paths may be - for standard input or output.\n"
        "\n"
        "preview writes one PNG with the input luma, the cleaned luma, their difference\n"
        "amplified and debug views 1 to 5 of one frame, labelled, for tuning the settings.\n"
        "\n"
        "Options:\n";
    for (const OptionEntry& entry : optionTable()) text += optionHelp(entry);
    return text +
           "Options also take the form --name=value; -- ends the options.\n"
           "\n"
           "A regular output file appears only when complete: on failure or interruption it\n"
           "is not left behind and an existing file of that name is untouched. A replaced\n"
           "file keeps its permissions; a read-only one is replaced only with --force.\n"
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
