/*
 * Reads a stream frame by frame, as YUV4MPEG2 or, given a geometry, as packed YUY2, refusing
 * anything malformed with a RunError that names the input and the frame. The constructor settles
 * the format, reading and parsing the header for YUV4MPEG2. restrictTo may then skip to a start
 * frame and cap the count before reading. next and read each take one FRAME line, when framed, and
 * one picture. framesRead_ numbers frames from the start of the input; remaining_, once set, ends
 * the stream early.
 */
#include "frame_reader.h"

#include <cstring>
#include <limits>

#include "foreign_formats.h"
#include "y4m_header.h"

namespace quillane::cli {
namespace {

constexpr std::size_t kMaxLineBytes = 4096;
constexpr char kPlainFrameLine[] = "FRAME\n";
constexpr std::size_t kFrameStartBytes = sizeof kPlainFrameLine - 1;
// What may follow FRAME when the line goes on: tags, or a CR before the newline.
constexpr char kTaggedFrameStart[] = "FRAME ";
constexpr char kCrFrameStart[] = "FRAME\r";

bool startsAs(const std::string& got, const char* expected) {
    return std::strncmp(got.c_str(), expected, got.size()) == 0;
}

}  // namespace

// readY4mHeader reads through input_, which works only because input_ is declared before format_.
FrameReader::FrameReader(InputFile& input, std::optional<RawGeometry> raw)
    : input_(input), format_(raw ? packedYuy2Format(raw->width, raw->height) : readY4mHeader()) {}

StreamFormat FrameReader::readY4mHeader() {
    std::string line(kY4mSignatureBytes, '\0');
    const std::size_t got = input_.read(line.data(), line.size());
    line.resize(got);
    if (got == 0) throw RunError{input_.name() + " is empty"};
    // startsAs compares only the bytes read, so a short input such as "YUV4M" passes here and is
    // refused below as ending inside the header.
    if (!startsAs(line, kY4mSignature)) {
        // Enough more to say what it is instead.
        line.resize(kSignatureBytes);
        // Reads on to kSignatureBytes in all so that recognizedContainer can see a transport
        // stream's second sync byte.
        line.resize(got + input_.read(line.data() + got, kSignatureBytes - got));
        throw RunError{notY4mMessage(input_.name(), line)};
    }
    if (got < kY4mSignatureBytes || !input_.readLine(line, kMaxLineBytes)) {
        if (line.size() >= kMaxLineBytes) throw RunError{"YUV4MPEG2 header is longer than 4096 bytes"};
        throw RunError{input_.name() + " ends inside the YUV4MPEG2 header"};
    }
    return parseY4mHeader(line);
}

std::optional<std::uint64_t> FrameReader::expectedFrames() const {
    const long long size = input_.regularFileSize();
    if (size < 0) return std::nullopt;
    // Counts every FRAME line as plain "FRAME\n": a 40-byte header, 6-byte 2x2 4:2:0 pictures and
    // a 100-byte file give perFrame 12, body 60, so 5 frames.
    const std::uint64_t perFrame = format_.frameBytes + (format_.framed ? kFrameStartBytes : 0);
    const std::uint64_t body = static_cast<std::uint64_t>(size) - std::min<std::uint64_t>(size, format_.header.size());
    const std::uint64_t all = body / perFrame;
    const std::uint64_t left = all - std::min(all, framesRead_);
    return remaining_ ? std::min(left, *remaining_) : left;
}

void FrameReader::restrictTo(std::uint64_t start, std::uint64_t count) {
    skipFrames(start);
    // Set only after skipping succeeds, so the skipped frames do not count against `count`.
    remaining_ = count;
}

void FrameReader::skipFrames(std::uint64_t frames) {
    const auto missing = [&](std::uint64_t have) {
        return RunError{input_.name() + " has only " + std::to_string(have) + " frames; there is no frame " +
                        std::to_string(frames) + " (frames count from 0)"};
    };
    std::string line;
    if (!format_.framed) {
        // Raw frames have no lines to check: one jump.
        const std::uint64_t most = std::numeric_limits<std::uint64_t>::max() / format_.frameBytes;
        const std::uint64_t wanted = std::min(frames, most) * format_.frameBytes;
        const std::uint64_t skipped = input_.skip(wanted);
        if (skipped < wanted || frames > most) throw missing(skipped / format_.frameBytes);
        // Absolute frame number, so the loop below does not run for raw input.
        framesRead_ = frames;
    }
    // Tagged FRAME lines vary in length, so framed input is walked one line and one picture at a
    // time.
    while (framesRead_ < frames) {
        if (!readFrameLine(line)) throw missing(framesRead_);
        const std::uint64_t skipped = input_.skip(format_.frameBytes);
        if (skipped < format_.frameBytes)
            throw RunError{input_.name() + " ends inside frame " + std::to_string(framesRead_) + " (" +
                           std::to_string(skipped) + " of " + std::to_string(format_.frameBytes) + " bytes)"};
        ++framesRead_;
    }
    // Frame `start` itself must exist, so ending exactly here is refused too.
    if (input_.atEnd()) throw missing(framesRead_);
}

bool FrameReader::readFrameLine(std::string& line) {
    line.clear();
    const auto where = [&] { return "frame " + std::to_string(framesRead_); };
    // At most 6 bytes: "FRAME\n" whole, or "FRAME " or "FRAME\r" when the line goes on.
    const bool ended = input_.readLine(line, kFrameStartBytes);
    if (line.empty()) return false;
    const bool plain = ended && line == kPlainFrameLine;
    const bool continues = line == kTaggedFrameStart || line == kCrFrameStart;
    if (!plain && !continues) {
        // A cut-off start such as "FRA" at the end of input gets its own message.
        if (!ended && (startsAs(line, kPlainFrameLine) || startsAs(line, kTaggedFrameStart) || startsAs(line, kCrFrameStart)))
            throw RunError{input_.name() + " ends inside the FRAME line of " + where()};
        throw RunError{"expected FRAME at the start of " + where() + " of " + input_.name()};
    }
    if (continues && !input_.readLine(line, kMaxLineBytes)) {
        if (line.size() >= kMaxLineBytes) throw RunError{"the FRAME line of " + where() + " is longer than 4096 bytes"};
        throw RunError{input_.name() + " ends inside the FRAME line of " + where()};
    }
    // checkY4mFrameLine strips the FRAME tag and the last byte, so line must hold the whole line
    // here.
    checkY4mFrameLine(line, framesRead_);
    return true;
}

const std::uint8_t* FrameReader::next(std::string& frameLine, std::uint8_t* buffer, bool inPlace) {
    if (remaining_ && *remaining_ == 0) return nullptr;
    if (format_.framed) {
        if (!readFrameLine(frameLine)) return nullptr;
    }
    const std::uint8_t* picture = inPlace ? input_.view(format_.frameBytes) : nullptr;
    if (picture == nullptr) {
        const std::size_t got = input_.read(buffer, format_.frameBytes);
        if (got == 0 && !format_.framed) return nullptr;
        // A first raw read that starts with the YUV4MPEG2 signature means --raw was given for a
        // YUV4MPEG2 file.
        if (!format_.framed && framesRead_ == 0 && got >= kY4mSignatureBytes &&
            std::memcmp(buffer, kY4mSignature, kY4mSignatureBytes) == 0)
            throw RunError{input_.name() + " is a YUV4MPEG2 stream, which gives its own geometry: drop --raw"};
        if (got < format_.frameBytes)
            throw RunError{input_.name() + " ends inside frame " + std::to_string(framesRead_) + " (" +
                           std::to_string(got) + " of " + std::to_string(format_.frameBytes) + " bytes)"};
        picture = buffer;
    }
    ++framesRead_;
    if (remaining_) --*remaining_;
    return picture;
}

bool FrameReader::read(Frame& frame) {
    // frameBytes never changes, so only the first resize allocates; no view is asked for, so the
    // picture always lands in frame.bytes.
    frame.bytes.resize(format_.frameBytes);
    return next(frame.frameLine, frame.bytes.data(), false) != nullptr;
}

}  // namespace quillane::cli
