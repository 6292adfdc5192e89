#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillane::cli {

// Bytes enough to tell the containers below apart: an MPEG transport stream
// shows itself by its second packet's sync byte.
inline constexpr std::size_t kSignatureBytes = 189;

// What a stream that is not YUV4MPEG2 seems to be, from its first bytes
// ("an MP4 or QuickTime file", ...), or empty when it looks like none of the
// files people commonly give by mistake.
std::string_view recognizedContainer(std::string_view firstBytes);

// The refusal of such a stream, named as messages name inputs: what it is
// and the ffmpeg pipe that feeds it in.
std::string notY4mMessage(const std::string& inputName, std::string_view firstBytes);

// A warning for an output path whose extension names a container the command
// does not write (.mp4, .mkv, ...): it will hold YUV4MPEG2, or raw YUY2. Empty
// for any other path.
std::string containerOutputWarning(const std::string& outputPath, bool rawYuy2);

}  // namespace quillane::cli
