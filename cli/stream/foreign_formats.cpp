/*
 * Tells apart, by their leading bytes, the files people give by mistake instead of YUV4MPEG2, and
 * words the messages about them. recognizedContainer checks the signature table and then a
 * transport stream's sync bytes; notY4mMessage turns its answer into a refusal with an ffmpeg
 * pipe, or a plain refusal when nothing matched; containerOutputWarning looks only at the output
 * path's extension.
 */
#include "foreign_formats.h"

#include "message_text.h"

namespace quillane::cli {
namespace {

struct Signature {
    std::size_t offset;
    std::string_view bytes;
    std::string_view what;
};

// AVI before plain RIFF: both start alike. A transport stream is told by its
// sync byte at two packet starts, below.
constexpr Signature kSignatures[] = {
    {4, "ftyp", "an MP4 or QuickTime file"},
    {0, "\x1A\x45\xDF\xA3", "a Matroska or WebM file"},
    {8, "AVI ", "an AVI file"},
    {0, "\x89PNG\r\n\x1A\n", "a PNG image"},
    {0, "\x1F\x8B", "a gzip-compressed file"},
};

constexpr std::size_t kTransportPacketBytes = 188;

constexpr std::string_view kContainerExtensions[] = {".mp4", ".mkv", ".mov", ".avi", ".webm", ".m4v", ".ts"};

bool endsWithIgnoringCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    const std::string_view tail = text.substr(text.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const char c = tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != suffix[i]) return false;
    }
    return true;
}

bool startsRiff(std::string_view bytes) { return bytes.substr(0, 4) == "RIFF"; }

}  // namespace

std::string_view recognizedContainer(std::string_view firstBytes) {
    for (const Signature& s : kSignatures) {
        // The AVI entry counts only after a RIFF start, so "AVI " at offset 8 of any other file is
        // not taken for AVI.
        if (s.bytes == "AVI " && !startsRiff(firstBytes)) continue;
        // The size check comes first, so input shorter than offset plus signature never matches.
        if (firstBytes.size() >= s.offset + s.bytes.size() && firstBytes.substr(s.offset, s.bytes.size()) == s.bytes)
            return s.what;
    }
    // Needs at least 189 bytes (kSignatureBytes): the sync byte must sit at byte 0 and again at
    // byte 188, where the second packet starts.
    if (firstBytes.size() > kTransportPacketBytes && firstBytes[0] == '\x47' &&
        firstBytes[kTransportPacketBytes] == '\x47')
        return "an MPEG transport stream";
    return {};
}

std::string notY4mMessage(const std::string& inputName, std::string_view firstBytes) {
    const std::string_view what = recognizedContainer(firstBytes);
    if (what.empty()) return inputName + " is not a YUV4MPEG2 stream (give --raw WxH for packed YUY2)";
    // Standard input has no name to give ffmpeg, so the example shows INPUT for the user to fill
    // in.
    const std::string source = inputName == kStandardInputName ? "INPUT" : inputName;
    return inputName + " is " + std::string(what) + ", not a YUV4MPEG2 stream: feed it through ffmpeg, as in ffmpeg -i " +
           source + " -f yuv4mpegpipe - | quillane - OUTPUT";
}

std::string containerOutputWarning(const std::string& outputPath, bool rawYuy2) {
    for (std::string_view extension : kContainerExtensions) {
        // Only the path is lowered, so the table's extensions must stay lowercase: "Clip.MKV"
        // matches ".mkv", and the message says "mkv".
        if (!endsWithIgnoringCase(outputPath, extension)) continue;
        const std::string holds = rawYuy2 ? "raw YUY2 frames" : "a YUV4MPEG2 stream";
        const std::string reading = rawYuy2 ? "-f rawvideo -pix_fmt yuyv422 -video_size WxH -i -" : "-i -";
        return "warning: " + outputPath + " will hold " + holds + ", not " + std::string(extension.substr(1)) +
               " video: to encode, write to - and pipe into ffmpeg " + reading + " " + outputPath;
    }
    return {};
}

}  // namespace quillane::cli
