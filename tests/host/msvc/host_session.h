#pragma once

// What every case starts from: the host's frames and environment, the plugin
// loaded into it with Quillane registered, and the helpers the cases share.

#include "checks.h"
#include "host_abi.h"
#include "host_environment.h"
#include "host_frames.h"
#include "plugin.h"
#include "source_clip.h"
#include "test_vectors.h"

namespace standin {

inline constexpr const char* kVersion = "Quillane ver 0.1";
inline constexpr const char* kSignature = "c[strength]i[threshold]f[type]i[debug]i";

// A YUY2 clip with audio and field flags a filter must keep.
ClipInfo yuy2Info(int32_t width, int32_t height);

inline FrameShape shapeOf(const VectorCase& c) {
    return FrameShape{2 * c.frameWidth, c.frameHeight, c.pitch, c.misalignment};
}

// Whether the frame's rows hold `expected`, rows shape.pitch apart.
bool rowsEqual(const Frame& frame, const uint8_t* expected, const FrameShape& shape);

// The host, the plugin loaded into it and Quillane registered: what every case starts from.
class HostSession {
public:
    explicit HostSession(const char* pluginPath, Checks& checks) : env(frames), plugin(pluginPath, env), checks_(checks) {}

    // Checks that the plugin loaded and registered Quillane once with its signature.
    bool ready();

    // A source the host holds one reference to, for the whole case.
    SourceClip* source(const ClipInfo& info, const FrameShape& shape, const uint8_t* const* pictures, int count);

    FrameFactory frames;
    Environment env;
    Plugin plugin;

private:
    Checks& checks_;
};

}  // namespace standin
