#pragma once

// The binary interface as an MSVC-built host presents it to a plugin, written
// for the stand-in host from the host's published layouts and conventions. It
// shares nothing with the plugin's own declarations (host/interface/), so a
// fault in those shows here as a failing check instead of cancelling out.
// Every object crosses as a table pointer and plain fields; every call goes
// through a slot typed with its convention spelled out.

#include <stddef.h>
#include <stdint.h>

#if defined(_M_IX86)
#define STANDIN_THISCALL __thiscall
#else
#define STANDIN_THISCALL
#endif

namespace standin {

inline constexpr size_t kPointer = sizeof(void*);

struct FrameBuffer {
    uint8_t* data;
    int32_t dataSize;
    volatile int32_t sequenceNumber;
    volatile int32_t refcount;
};
static_assert(offsetof(FrameBuffer, dataSize) == kPointer && offsetof(FrameBuffer, sequenceNumber) == kPointer + 4);
static_assert(offsetof(FrameBuffer, refcount) == kPointer + 8 && sizeof(FrameBuffer) == (kPointer == 4 ? 16 : 24));

struct Frame {
    volatile int32_t refcount;
    FrameBuffer* vfb;
    int32_t offset, pitch, rowSize, height, offsetU, offsetV, pitchUV;
};
static_assert(offsetof(Frame, vfb) == kPointer && offsetof(Frame, offset) == 2 * kPointer);
static_assert(offsetof(Frame, pitch) == 2 * kPointer + 4 && offsetof(Frame, height) == 2 * kPointer + 12);
static_assert(sizeof(Frame) == (kPointer == 4 ? 36 : 48));

struct ClipInfo {
    int32_t width, height;
    uint32_t fpsNumerator, fpsDenominator;
    int32_t numFrames, pixelType;
    int32_t audioSamplesPerSecond, sampleType;
    int64_t numAudioSamples;
    int32_t nchannels, imageType;
};
static_assert(sizeof(ClipInfo) == 48 && offsetof(ClipInfo, numAudioSamples) == 32 && offsetof(ClipInfo, imageType) == 44);

inline constexpr int32_t kYuy2 = 0x60000004;
inline constexpr int32_t kRgb32 = 0x50000002;

// Every counted host object starts with its table; a clip's count follows it.
struct ClipObject {
    const void* const* table;
    volatile int32_t refcnt;
};
static_assert(offsetof(ClipObject, refcnt) == kPointer);

// The clip's slots, 0 to 6. A function returning a class gets the result's
// address right after the object's.
using GetVersionSlot = int(__stdcall*)(void* self);
using GetFrameSlot = Frame**(__stdcall*)(void* self, Frame** result, int n, void* env);
using GetParitySlot = bool(__stdcall*)(void* self, int n);
using GetAudioSlot = void(__stdcall*)(void* self, void* buf, int64_t start, int64_t count, void* env);
using SetCacheHintsSlot = void(__stdcall*)(void* self, int cachehints, int frameRange);
using GetVideoInfoSlot = const ClipInfo*(__stdcall*)(void* self);
using DeleteSlot = void*(STANDIN_THISCALL*)(void* self, unsigned flags);

enum ClipSlot { kGetVersion, kGetFrame, kGetParity, kGetAudio, kSetCacheHints, kGetVideoInfo, kDelete, kClipSlots };

// The environment's table has 25 slots; the plugin may call only these three.
inline constexpr int kEnvironmentSlots = 25;
inline constexpr int kThrowErrorSlot = 5;
inline constexpr int kAddFunctionSlot = 6;
inline constexpr int kMakeWritableSlot = 15;
const char* environmentSlotName(int slot);

// A script value: kind, array size, payload. Its copy and destruction count
// a clip it holds, which makes it a class the host's compiler passes by value
// on the stack (by address of a copy on 64-bit) and returns through a hidden
// pointer, exactly as a host passes its own.
class Value {
public:
    Value() : type('v'), arraySize(0), payload{} {}
    explicit Value(int32_t i) : type('i'), arraySize(0), payload{} { payload.integer = i; }
    explicit Value(float f) : type('f'), arraySize(0), payload{} { payload.floating = f; }
    static Value clip(ClipObject* clip);
    static Value array(const Value* elements, int size);
    Value(const Value& other);
    Value& operator=(const Value& other);
    ~Value();

    char kind() const { return static_cast<char>(type); }
    ClipObject* asClip() const { return type == 'c' ? payload.clip : nullptr; }

private:
    short type;
    short arraySize;
    union {
        ClipObject* clip;
        int32_t integer;
        float floating;
        const Value* elements;
    } payload;
};
static_assert(sizeof(Value) == 2 * kPointer);

using ApplyFunction = Value(__cdecl*)(Value args, void* userData, void* env);
using PluginInit = const char*(__stdcall*)(void* env);

// What the host throws for a script error: a class of this name with the message.
}  // namespace standin

class AvisynthError {
public:
    const char* const msg;
};

namespace standin {

// Counting on clips and frames as the host's own inline code does it.
void addRef(ClipObject* clip);
void release(ClipObject* clip);
void addRef(Frame* frame);
void release(Frame* frame);

template <class Slot>
Slot slotOf(const ClipObject* clip, ClipSlot slot) {
    return reinterpret_cast<Slot>(const_cast<void*>(clip->table[slot]));
}

}  // namespace standin
