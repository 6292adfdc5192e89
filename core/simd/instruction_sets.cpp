/*
 * Builds one record per path from QUILLANE_PATHS in enum order, so an Isa's integer value indexes
 * kPaths directly. A path is available when its table is built and the detected processor has its
 * feature. bestIsa takes the last available path, and rowFunctionsFor falls back to the first
 * record.
 */
#include "instruction_sets.h"

#include "cpu_features.h"

namespace quillane {
namespace {

struct Path {
    const char* name;
    // Member pointer into CpuFeatures, read as cpuFeatures().*needs for the processor test.
    bool CpuFeatures::*needs;
    const RowFunctions* rows;  // null where the build does not carry the path
};

// Naming a table only where it is built keeps the other builds linking.
#define QUILLANE_PATH_LINE(value, name, feature, rows, builds)                   \
    {name, &CpuFeatures::feature, []() -> const RowFunctions* {                   \
         if constexpr (builds) return &rows;                                      \
         else return nullptr;                                                     \
     }()},
constexpr Path kPaths[] = {QUILLANE_PATHS(QUILLANE_PATH_LINE)};
#undef QUILLANE_PATH_LINE

constexpr int kPathCount = sizeof(kPaths) / sizeof(kPaths[0]);

const Path* pathOf(Isa isa) {
    const int index = static_cast<int>(isa);
    return index >= 0 && index < kPathCount ? &kPaths[index] : nullptr;
}

}  // namespace

const char* isaName(Isa isa) {
    const Path* path = pathOf(isa);
    return path ? path->name : "unknown";
}

bool isaAvailable(Isa isa) {
    const Path* path = pathOf(isa);
    return path && path->rows && cpuFeatures().*path->needs;
}

Isa bestIsa() {
    // Index 0 is the fallback, returned without being checked.
    for (int index = kPathCount - 1; index > 0; --index)
        if (isaAvailable(kEveryIsa[index])) return kEveryIsa[index];
    return kEveryIsa[0];
}

const RowFunctions& rowFunctionsFor(Isa isa) {
    return *(isaAvailable(isa) ? pathOf(isa) : &kPaths[0])->rows;
}

}  // namespace quillane
