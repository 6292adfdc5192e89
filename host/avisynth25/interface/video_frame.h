#pragma once

// Frames as the host lays them out. The plugin reads and counts them through
// these inline functions, compiled into the plugin, so the layouts and the
// rules below are the host's own and must not change.

#include "counted_pointer.h"
#include "fixed_width.h"
#include "interlocked.h"

typedef unsigned char BYTE;

// The bytes of a picture, shared by the frames that view it.
struct VideoFrameBuffer {
    BYTE* data;
    int32_t data_size;
    // Moved by every write access, so a cache can tell changed bytes from the ones it served.
    volatile int32_t sequence_number;
    // Frames viewing the buffer, plus the locks a cache takes on it.
    volatile int32_t refcount;
};

// A view of a buffer. The host recycles frames and buffers whose counts reach
// zero; a plugin never frees either.
struct VideoFrame {
    volatile int32_t refcount;
    VideoFrameBuffer* vfb;
    int32_t offset;  // of the top row's first byte in vfb->data
    int32_t pitch;
    int32_t row_size;  // bytes
    int32_t height;
    int32_t offsetU, offsetV, pitchUV;

    int GetPitch() const { return pitch; }
    int GetRowSize() const { return row_size; }
    int GetHeight() const { return height; }
    const BYTE* GetReadPtr() const { return vfb->data + offset; }

    // Only a frame nobody else holds, on a buffer nobody else holds or locks, may be written.
    bool IsWritable() const { return refcount == 1 && vfb->refcount == 1; }
    // Null unless writable; counts as a write for the host's cache.
    BYTE* GetWritePtr() const {
        if (!IsWritable()) return nullptr;
        interlockedIncrement(&vfb->sequence_number);
        return vfb->data + offset;
    }

    void AddRef() { interlockedIncrement(&refcount); }
    // The last reference to the frame gives up its view of the buffer.
    void Release() {
        if (refcount == 1) interlockedDecrement(&vfb->refcount);
        interlockedDecrement(&refcount);
    }
};

static_assert(sizeof(void*) == 4 || sizeof(void*) == 8);
static_assert(offsetof(VideoFrameBuffer, data) == 0);
static_assert(offsetof(VideoFrameBuffer, data_size) == sizeof(void*));
static_assert(offsetof(VideoFrameBuffer, sequence_number) == sizeof(void*) + 4);
static_assert(offsetof(VideoFrameBuffer, refcount) == sizeof(void*) + 8);
static_assert(sizeof(VideoFrameBuffer) == (sizeof(void*) == 4 ? 16 : 24));

static_assert(offsetof(VideoFrame, refcount) == 0);
static_assert(offsetof(VideoFrame, vfb) == sizeof(void*));
static_assert(offsetof(VideoFrame, offset) == 2 * sizeof(void*));
static_assert(offsetof(VideoFrame, pitch) == 2 * sizeof(void*) + 4);
static_assert(offsetof(VideoFrame, row_size) == 2 * sizeof(void*) + 8);
static_assert(offsetof(VideoFrame, height) == 2 * sizeof(void*) + 12);
static_assert(offsetof(VideoFrame, offsetU) == 2 * sizeof(void*) + 16);
static_assert(offsetof(VideoFrame, offsetV) == 2 * sizeof(void*) + 20);
static_assert(offsetof(VideoFrame, pitchUV) == 2 * sizeof(void*) + 24);
static_assert(sizeof(VideoFrame) == (sizeof(void*) == 4 ? 36 : 48));

using PVideoFrame = CountedPointer<VideoFrame>;
static_assert(sizeof(PVideoFrame) == sizeof(void*));
