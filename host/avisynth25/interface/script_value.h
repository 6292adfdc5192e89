#pragma once

#include "clip.h"

// A script value as the host lays it out: a kind, an array size and one
// payload: 8 bytes on 32-bit hosts, 16 on 64-bit. A clip value holds a counted
// reference; an array only points at elements its creator keeps alive; a
// string is not copied.
class AVSValue {
public:
    AVSValue() : type('v'), array_size(0), value{} {}
    AVSValue(IClip* c) : type('c'), array_size(0), value{.clip = c} {
        if (c) c->AddRef();
    }
    AVSValue(const PClip& c) : AVSValue(c.get()) {}
    AVSValue(bool b) : type('b'), array_size(0), value{.boolean = b} {}
    AVSValue(int i) : type('i'), array_size(0), value{.integer = i} {}
    AVSValue(float f) : type('f'), array_size(0), value{.floating_pt = f} {}
    AVSValue(double f) : AVSValue(static_cast<float>(f)) {}
    AVSValue(const char* s) : type('s'), array_size(0), value{.string = s} {}
    AVSValue(const AVSValue* a, int size) : type('a'), array_size(static_cast<short>(size)), value{.array = a} {}

    AVSValue(const AVSValue& other) : type(other.type), array_size(other.array_size), value(other.value) {
        if (IsClip() && value.clip) value.clip->AddRef();
    }
    // The new clip is counted before the old one is let go, as the host does.
    AVSValue& operator=(const AVSValue& other) {
        if (other.IsClip() && other.value.clip) other.value.clip->AddRef();
        if (IsClip() && value.clip) value.clip->Release();
        type = other.type;
        array_size = other.array_size;
        value = other.value;
        return *this;
    }
    ~AVSValue() {
        if (IsClip() && value.clip) value.clip->Release();
    }

    bool Defined() const { return type != 'v'; }
    bool IsClip() const { return type == 'c'; }
    bool IsBool() const { return type == 'b'; }
    bool IsInt() const { return type == 'i'; }
    // An integer is acceptable wherever a float is.
    bool IsFloat() const { return type == 'f' || type == 'i'; }
    bool IsString() const { return type == 's'; }
    bool IsArray() const { return type == 'a'; }

    PClip AsClip() const { return IsClip() ? PClip(value.clip) : PClip(); }
    bool AsBool() const { return IsBool() && value.boolean; }
    int AsInt() const { return IsInt() ? value.integer : 0; }
    double AsFloat() const { return IsInt() ? value.integer : type == 'f' ? value.floating_pt : 0.0; }
    const char* AsString() const { return IsString() ? value.string : nullptr; }

    int ArraySize() const { return IsArray() ? array_size : 1; }
    // Element i of an array; anything else, or an index outside it, is the value itself.
    const AVSValue& operator[](int index) const {
        return IsArray() && index >= 0 && index < array_size ? value.array[index] : *this;
    }

private:
    union Payload {
        IClip* clip;
        bool boolean;
        int integer;
        float floating_pt;
        const char* string;
        const AVSValue* array;
    };

    short type;
    short array_size;
    Payload value;

    friend struct AVSValueLayout;
};

// Where the host finds the kind and the payload.
struct AVSValueLayout {
    static constexpr size_t typeOffset = offsetof(AVSValue, type);
    static constexpr size_t arraySizeOffset = offsetof(AVSValue, array_size);
    static constexpr size_t payloadOffset = offsetof(AVSValue, value);
};
static_assert(sizeof(AVSValue) == 2 * sizeof(void*));
static_assert(AVSValueLayout::typeOffset == 0 && AVSValueLayout::arraySizeOffset == 2);
static_assert(AVSValueLayout::payloadOffset == sizeof(void*));
