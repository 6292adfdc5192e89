/*
 * Turns a YUV4MPEG2 header line into a StreamFormat and checks the tags of FRAME lines. Both split
 * their line with splitTags, which refuses empty and conflicting tags. parseY4mHeader dispatches
 * each tag by its first letter to the dimension, colour space and rate parsers, then works out the
 * picture size from the colour space's chroma planes and divisors. Refusals are RunErrors for the
 * user, often naming the ffmpeg options that convert the input.
 */
#include "y4m_header.h"

#include "fields.h"

#include <array>
#include <cctype>
#include <optional>
#include <string_view>
#include <vector>

#include "run_error.h"
#include "message_text.h"

namespace quillane::cli {
namespace {

struct ColourSpace {
    std::string_view name;
    std::uint32_t chromaPlanes, xDivisor, yDivisor;
};

// Entry 3, plain "420", is the default parseY4mHeader takes without a C tag, so the order matters.
constexpr std::array<ColourSpace, 8> kColourSpaces{{
    {"420jpeg", 2, 2, 2},
    {"420paldv", 2, 2, 2},
    {"420mpeg2", 2, 2, 2},
    {"420", 2, 2, 2},
    {"422", 2, 2, 1},
    {"444", 2, 1, 1},
    {"411", 2, 4, 1},
    {"mono", 0, 1, 1},
}};

constexpr const char* kConvertHint = "before -f yuv4mpegpipe";

// The tags of a header or FRAME line without its '\n'. A CR before the
// newline and trailing spaces are dropped, as ffmpeg does; a tag repeated
// with another value is refused, since which one counts would be a guess.
// `where()` names the line in a refusal; it is only called then, so that a
// plain FRAME line costs no message.
template <class Where>
std::vector<std::string_view> splitTags(std::string_view text, Where where) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    std::vector<std::string_view> tags;
    if (text.empty()) return tags;
    // Indexed by a tag's first byte; first bytes of 128 and up go unchecked here and fail later as
    // unknown tags.
    std::array<std::string_view, 128> seen{};
    std::size_t start = 0;
    // Ends after the last tag, whose end is text.size(). A leading or doubled space makes an empty
    // tag, which is refused, so every tag returned has a first byte.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view tag = text.substr(start, end - start);
        if (tag.empty()) throw RunError{where() + " has an empty tag (two spaces in a row)"};
        const auto key = static_cast<unsigned char>(tag[0]);
        // X tags may repeat, and so may a tag with the same value: "W2 W2" passes, "W2 W3" is
        // refused.
        if (key != 'X' && key < seen.size()) {
            if (!seen[key].empty() && seen[key] != tag)
                throw RunError{where() + " gives " + printable(tag.substr(0, 1)) + " twice, as " + inQuotes(seen[key]) +
                               " and " + inQuotes(tag) + "; keep one"};
            seen[key] = tag;
        }
        tags.push_back(tag);
        start = end + 1;
    }
    return tags;
}

std::uint32_t parseDimension(std::string_view value, const char* what) {
    std::uint64_t v = 0;
    if (value.empty()) throw RunError{std::string("YUV4MPEG2 header has an empty ") + what};
    for (const char c : value) {
        // Checked before multiplying, so v stays far below 2^64: "4294967296" reaches 429496729,
        // then 4294967296, which is refused below.
        if (!std::isdigit(static_cast<unsigned char>(c)) || v > 0xFFFFFFFFull / 10)
            throw RunError{std::string("YUV4MPEG2 header has a bad ") + what + " " + inQuotes(value)};
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    // "W0" and "W000" alike get the zero message.
    if (v == 0) throw RunError{std::string("YUV4MPEG2 header gives a ") + what + " of 0"};
    if (v > 0xFFFFFFFFull) throw RunError{std::string("YUV4MPEG2 header has a bad ") + what + " " + inQuotes(value)};
    return static_cast<std::uint32_t>(v);
}

// A colour space and the bits of its samples.
struct SampleFormat {
    const ColourSpace* colour;
    std::uint32_t bitDepth;
};

const ColourSpace* layoutNamed(std::string_view name) {
    for (const ColourSpace& c : kColourSpaces)
        if (c.name == name) return &c;
    return nullptr;
}

// Deeper colour spaces spell their bit depth after the layout, as ffmpeg
// writes them: 420p10, 422p12, 444p16, mono10. Nothing for other names; 0
// bits for a depth past two digits.
std::optional<SampleFormat> deepSampleFormat(std::string_view name) {
    // One past the last non-digit: npos + 1 wraps to 0 for an all-digit name, and it equals
    // name.size() for a name that ends in no digit.
    const std::size_t digits = name.find_last_not_of("0123456789") + 1;
    if (digits == 0 || digits == name.size()) return std::nullopt;
    std::string_view layout = name.substr(0, digits);
    if (layout == "420p" || layout == "422p" || layout == "444p")
        layout.remove_suffix(1);
    else if (layout != "mono")
        return std::nullopt;
    const std::string_view depth = name.substr(digits);
    std::uint32_t bits = 0;
    // Three or more digits keep 0 bits, which findSampleFormat refuses: "420p10" gives 10,
    // "420p100" gives 0.
    if (depth.size() <= 2)
        for (const char c : depth) bits = bits * 10 + static_cast<std::uint32_t>(c - '0');
    return SampleFormat{layoutNamed(layout), bits};
}

SampleFormat findSampleFormat(std::string_view name) {
    // Exact 8-bit names come first, so "420" never reaches depth parsing; "420p8" passes below as
    // plain 8 bits.
    if (const ColourSpace* colour = layoutNamed(name)) return {colour, 8};
    const std::string shown = "colour space C" + printable(name);
    if (const std::optional<SampleFormat> deep = deepSampleFormat(name)) {
        if (deep->bitDepth >= 8 && deep->bitDepth <= 16) return *deep;
        throw RunError{shown + " does not have 8 to 16 bits per sample, which the command takes: convert with "
                               "-pix_fmt yuv420p16le (or yuv422p16le, yuv444p16le, gray16le) " + kConvertHint +
                       " -strict -1"};
    }
    if (name == "444alpha")
        throw RunError{shown + " carries an alpha plane, which is not supported: drop the alpha with -pix_fmt yuv444p " +
                       kConvertHint};
    if (name.size() > 4 && name.substr(3, 2) == "pf")
        throw RunError{shown + " holds floating-point samples, which are not supported: convert with -pix_fmt "
                               "yuv444p16le (or yuv420p16le, yuv422p16le) " + kConvertHint + " -strict -1"};
    throw RunError{"unknown " + shown + "; the colour spaces are C420jpeg, C420paldv, C420mpeg2, C420, C422, C444, "
                                        "C411 and Cmono at 8 bits, and C420p, C422p, C444p and Cmono with a depth of "
                                        "9 to 16 bits (C420p10, Cmono16, ...)"};
}

// Digits only, at most 12 of them; nothing otherwise.
std::optional<double> parseRatePart(std::string_view digits) {
    // Twelve digits keep every partial value below 2^53, so the double holds it exactly.
    if (digits.empty() || digits.size() > 12) return std::nullopt;
    double value = 0;
    for (const char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// "Fn:d" as frames per second; nothing for a malformed or unknown (F0:0) rate.
std::optional<double> parseFrameRate(std::string_view value) {
    const std::size_t colon = value.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::optional<double> numerator = parseRatePart(value.substr(0, colon));
    const std::optional<double> denominator = parseRatePart(value.substr(colon + 1));
    // "30000:1001" gives about 29.97; a zero part, a missing colon or a non-digit leaves the rate
    // unknown instead of refusing the header.
    if (!numerator || !denominator || *numerator == 0 || *denominator == 0) return std::nullopt;
    return *numerator / *denominator;
}

// Rounds up so odd sizes keep chroma for the last column or row: divideUp(5, 2) is 3.
std::uint64_t divideUp(std::uint64_t value, std::uint64_t divisor) { return (value + divisor - 1) / divisor; }

}  // namespace

StreamFormat parseY4mHeader(const std::string& line) {
    std::string_view text(line);
    // The signature includes its space, so the first tag starts right away; the line must end in
    // '\n'.
    text.remove_prefix(kY4mSignatureBytes);
    text.remove_suffix(1);  // '\n'
    std::optional<std::uint32_t> width, height;
    std::optional<double> frameRate;
    Interlacing interlacing = Interlacing::Unknown;
    SampleFormat sampleFormat{&kColourSpaces[3], 8};  // 4:2:0 when the header names none
    for (const std::string_view tag : splitTags(text, [] { return std::string("YUV4MPEG2 header"); })) {
        const std::string_view value = tag.substr(1);
        switch (tag[0]) {
            case 'W': width = parseDimension(value, "width"); break;
            case 'H': height = parseDimension(value, "height"); break;
            case 'C': sampleFormat = findSampleFormat(value); break;
            case 'F': frameRate = parseFrameRate(value); break;
            case 'I': interlacing = parseInterlacing(value); break;
            case 'A': case 'X': break;  // passed through
            default: throw RunError{"unknown YUV4MPEG2 header tag " + inQuotes(tag)};
        }
    }
    if (!width || !height) throw RunError{"YUV4MPEG2 header lacks the width (W) or height (H)"};
    // Checked before the byte count, which it bounds: at most 3 * 2^28 samples of 2 bytes.
    checkFrameSize(*width, *height);

    const ColourSpace& colour = *sampleFormat.colour;
    // For 5x3 C420: luma 15, chroma 3 * 2 * 2 planes = 12, so 27 bytes, or 54 at C420p10; Cmono
    // has no chroma planes.
    const std::uint64_t chroma =
        divideUp(*width, colour.xDivisor) * divideUp(*height, colour.yDivisor) * colour.chromaPlanes;
    StreamFormat format;
    format.width = *width;
    format.height = *height;
    format.bitDepth = sampleFormat.bitDepth;
    format.layout = sampleFormat.bitDepth > 8 ? LumaLayout::Planar16 : LumaLayout::Planar;
    format.frameBytes = static_cast<std::size_t>((std::uint64_t{*width} * *height + chroma) * bytesPerSample(format));
    // The whole line, signature and '\n' included, goes ahead of the first frame unchanged.
    format.header = line;
    format.framed = true;
    format.frameRate = frameRate;
    format.interlacing = interlacing;
    return format;
}

void checkY4mFrameLine(const std::string& line, unsigned long long frameNumber) {
    std::string_view text(line);
    text.remove_suffix(1);
    text.remove_prefix(sizeof kY4mFrameTag - 1);
    // Only one space is skipped: "FRAME  Ip" leaves " Ip", an empty tag; "FRAME\r\n" leaves "\r",
    // which splitTags drops.
    if (!text.empty() && text[0] == ' ') text.remove_prefix(1);  // the space before the first tag
    const auto where = [&] { return "the FRAME line of frame " + std::to_string(frameNumber); };
    for (const std::string_view tag : splitTags(text, where)) {
        if (tag[0] != 'I' && tag[0] != 'X')
            throw RunError{"frame " + std::to_string(frameNumber) + " has an unknown FRAME tag " + inQuotes(tag)};
    }
}

}  // namespace quillane::cli
