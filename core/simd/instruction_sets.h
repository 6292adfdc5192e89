#pragma once

// The paths: one table of row functions per instruction set, chosen at run
// time. Everything that lists the paths (their values, names, which one runs,
// the tests' list, the command's --isa) is made from QUILLANE_PATHS.

#include "row_functions.h"

namespace quillane {

// Every path, least capable first: the best one a processor runs is the last
// it can. A line: the Isa value; its name (what --isa takes); the member of
// CpuFeatures it needs; its table of row functions (row_functions_*.cpp);
// the builds that carry it.
#define QUILLANE_PATHS(PATH)                                               \
    PATH(Scalar, "scalar", baseline, scalarRowFunctions, kEveryBuild)      \
    PATH(Sse41, "sse4.1", sse41, sse41RowFunctions, kX86Build)             \
    PATH(Avx2, "avx2", avx2, avx2RowFunctions, kX86Build)                  \
    PATH(Avx512, "avx512", avx512bw, avx512RowFunctions, kX86Build)

inline constexpr bool kEveryBuild = true;
#if defined(QUILLANE_X86)
inline constexpr bool kX86Build = true;
#else
inline constexpr bool kX86Build = false;
#endif

#define QUILLANE_PATH_VALUE(value, name, feature, rows, builds) value,
enum class Isa { QUILLANE_PATHS(QUILLANE_PATH_VALUE) };
#undef QUILLANE_PATH_VALUE

#define QUILLANE_PATH_ENUMERATOR(value, name, feature, rows, builds) Isa::value,
inline constexpr Isa kEveryIsa[] = {QUILLANE_PATHS(QUILLANE_PATH_ENUMERATOR)};
#undef QUILLANE_PATH_ENUMERATOR

// Defined where the build carries the path.
#define QUILLANE_PATH_TABLE(value, name, feature, rows, builds) extern const RowFunctions rows;
QUILLANE_PATHS(QUILLANE_PATH_TABLE)
#undef QUILLANE_PATH_TABLE

// "scalar", "sse4.1", ...
const char* isaName(Isa isa);

// Whether this build carries the path and this processor can run it.
bool isaAvailable(Isa isa);
Isa bestIsa();

// The table of an available path (falls back to scalar otherwise).
const RowFunctions& rowFunctionsFor(Isa isa);

}  // namespace quillane
