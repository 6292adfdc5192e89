#pragma once

// The frames the stand-in host pulls and what the filter must make of them,
// written by the Linux build (tests/host/standin_vectors.cpp) from its own
// processFrame. Layout, all little-endian:
//   "QLNVEC01", int32 case count, then per case:
//   char label[64]; int32 clip width, clip height, frame width, frame height,
//   pitch, misalignment; int32 argument count, then per argument: char
//   name[16], int32 kind ('i' or 'f'), int32 integer, float; int32 frame
//   count, then per frame: int32 n, input bytes, expected bytes (pitch *
//   frame height each).

#include <stdint.h>

namespace standin {

struct Argument {
    char name[16];
    int32_t kind;
    int32_t integer;
    float floating;
};

struct VectorFrame {
    int32_t n;
    const uint8_t* input;
    const uint8_t* expected;
};

struct VectorCase {
    char label[64];
    int32_t clipWidth, clipHeight, frameWidth, frameHeight, pitch, misalignment;
    int32_t argumentCount;
    Argument arguments[4];
    int32_t frameCount;
    VectorFrame frames[4];
    const uint8_t* inputs[4];  // by frame, for the source
};

class TestVectors {
public:
    // False, with a line said, when the file cannot be read or is malformed.
    bool load(const char* path);
    int count() const { return count_; }
    const VectorCase& at(int i) const { return cases_[i]; }
    const VectorCase* find(const char* label) const;

private:
    static constexpr int kCapacity = 64;
    VectorCase cases_[kCapacity] = {};
    int count_ = 0;
};

}  // namespace standin
