#pragma once

#include <cstdint>
#include <string>

#include "host_session.h"

namespace quillane::test {

// The frame property every source frame carries: its frame number.
inline constexpr const char* kSourceProperty = "QuillaneSourceFrame";

// Byte `index` of row y of plane `plane` (0 luma or packed, 1 U, 2 V) of
// source frame n: a gradient with noise and lone specks, so every stage of
// the filter has something to do.
std::uint8_t patternByte(int n, int plane, int index, int y);

// Sample (x, y) of plane `plane` of source frame n at `bits` bits: at 8 the
// byte above, deeper that byte in the top eight bits over noise from
// another plane's bytes, so the picture is the same at every depth.
std::uint16_t patternSample(int n, int plane, int x, int y, int bits);

// A source of `frames` frames of this format and size, made in the driver
// with avs_new_c_filter over a BlankClip of the same format (YV12 for
// I420), whose frames
// hold patternByte (patternSample in formats deeper than 8 bits). Frame failFrame, if any, fails with the text "source
// failed". Null with the host's text when the host refuses the format.
AVS_Clip* makePatternSource(HostSession& session, const std::string& pixelType, int width, int height, int frames,
                            std::string& error, int failFrame = -1);

// A Y8 clip that claims this size and is never to be asked for a frame.
AVS_Clip* makeOversizedSource(HostSession& session, int width, int height);

inline constexpr const char* kSourceFailure = "source failed";

}  // namespace quillane::test
