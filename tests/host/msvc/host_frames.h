#pragma once

// Frames as the host makes them: each picture in a block of its own with guard
// bytes before the first row, after the last and between a row's end and the
// next row's start, so a write outside the picture shows.

#include "host_abi.h"
#include "spin_lock.h"

namespace standin {

// Who else holds a frame the source serves: nobody; the source, through a
// second reference to the frame (as a cache keeps what it served); or the
// source, through a lock on the frame's buffer (as a cache protects buffers).
enum class Sharing { Exclusive, HeldByFrame, LockedBuffer };
const char* sharingName(Sharing sharing);

struct FrameShape {
    int32_t rowSize;
    int32_t height;
    int32_t pitch;
    int32_t misalignment;  // of the first row from 16-byte alignment
};

class FrameFactory {
public:
    FrameFactory() = default;
    FrameFactory(const FrameFactory&) = delete;
    FrameFactory& operator=(const FrameFactory&) = delete;
    ~FrameFactory();

    // A frame showing `rows` (shape.pitch apart), counted as one view of its
    // buffer and by nobody yet. Recycles frames and buffers nobody counts.
    Frame* make(const uint8_t* rows, const FrameShape& shape);
    // A new frame with the same shape and bytes: what MakeWritable hands out.
    Frame* copyOf(const Frame& frame);
    // Whether every byte of the frame's block outside its rows still holds the guard pattern.
    bool guardsIntact(const Frame& frame) const;
    // Frames someone still counts.
    int framesInUse() const;

private:
    struct Made;
    Made* find(const Frame& frame) const;

    static constexpr int kCapacity = 4096;
    Made* made_[kCapacity] = {};
    int count_ = 0;
    mutable SpinLock registry_;
};

// Byte i of a guard area; rows differ from it where the picture does.
inline uint8_t guardByte(size_t i) { return static_cast<uint8_t>(i * 13 + 101); }

}  // namespace standin
