#pragma once

// One table of row and span functions per instruction set, chosen at run time.

#include "fixed_width.h"
#include "store_encoding.h"

namespace quillane {

enum class Isa { Scalar, Sse41, Avx2, Avx512 };

struct Kernels {
    using LoadRow = void (*)(const uint8_t* src, int16_t* dst, size_t samples);
    using StoreRow = void (*)(const int16_t* src, uint8_t* dst, size_t samples, StoreEncoding);
    using HorizontalRow = void (*)(const int16_t* src, int16_t* dst, size_t samples);
    using NeighbourRow = void (*)(const int16_t* up, const int16_t* centre, const int16_t* down,
                                  int16_t* dst, size_t samples);
    using PairRow = void (*)(const int16_t* a, const int16_t* b, int16_t* dst, size_t samples);
    using Span = void (*)(int16_t* data, size_t samples);
    using SpanWith = void (*)(int16_t* data, size_t samples, int16_t value);
    using SmoothDetail = void (*)(const int16_t* up, const int16_t* centre, const int16_t* down,
                                  const int16_t* luma, int16_t* smooth, int16_t* detail,
                                  size_t samples);
    using RefineToFrame = void (*)(const int16_t* up, const int16_t* centre, const int16_t* down,
                                   const int16_t* smooth, uint8_t* dst, size_t samples,
                                   int16_t threshold, int16_t strength);

    // The row functions that touch a frame, for one way of keeping luma in it.
    struct FrameRows {
        LoadRow load;
        StoreRow store;
        // crossRefine, core, scale, recombine and store (AsIs) of one row in one pass.
        RefineToFrame refineToFrame;
    };

    Isa isa;
    FrameRows packed;  // YUY2: the Y bytes at even offsets
    FrameRows planar;  // 8-bit luma planes: one byte per sample
    HorizontalRow binomialHorizontal;
    HorizontalRow boxHorizontal;
    NeighbourRow binomialVertical;
    NeighbourRow boxVertical;
    NeighbourRow crossSmooth;  // trimmed cross, shift 7
    NeighbourRow crossRefine;  // trimmed cross, shift 5
    PairRow difference;
    PairRow recombine;
    Span sixteenths;
    Span ninths;
    SpanWith core;
    SpanWith scale;
    // The last smoothing pass with its normalisation, and difference, in one pass.
    SmoothDetail binomialSmoothDetail;  // from the horizontal pass
    SmoothDetail boxSmoothDetail;       // from the horizontal pass
    SmoothDetail crossSmoothDetail;     // from the luma
};

// "scalar", "sse4.1", "avx2", "avx512"
const char* isaName(Isa isa);

// Whether this build carries the path and this processor can run it.
bool isaAvailable(Isa isa);
Isa bestIsa();

// The table of an available path (falls back to scalar otherwise).
const Kernels& kernelsFor(Isa isa);

// The table the public stage functions use by default: the best path unless
// selectIsa chose another. Select before frames are in flight.
const Kernels& activeKernels();
bool selectIsa(Isa isa);

// The tables each build provides.
const Kernels& scalarKernels();
#if defined(QUILLANE_X86)
const Kernels& sse41Kernels();
const Kernels& avx2Kernels();
const Kernels& avx512Kernels();
#endif

}  // namespace quillane
