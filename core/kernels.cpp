/*
 * Chooses the Kernels table the stages use. isaAvailable combines what the build carries with the
 * processor's features. bestIsa takes the widest available path. activeKernels caches that choice
 * in an atomic pointer on first use, unless selectIsa has already stored another table.
 */
#include "kernels.h"

#include "cpu_features.h"

namespace quillane {
namespace {

// Null until the first frame asks; then the chosen table. Racing first
// callers store the same value.
const Kernels* activeTable = nullptr;

}  // namespace

const char* isaName(Isa isa) {
    switch (isa) {
        case Isa::Scalar: return "scalar";
        case Isa::Sse41: return "sse4.1";
        case Isa::Avx2: return "avx2";
        case Isa::Avx512: return "avx512";
    }
    // Reached only for a value outside the enumerators.
    return "unknown";
}

bool isaAvailable(Isa isa) {
    switch (isa) {
        case Isa::Scalar: return true;
#if defined(QUILLANE_X86)
        case Isa::Sse41: return cpuFeatures().sse41;
        case Isa::Avx2: return cpuFeatures().avx2;
        case Isa::Avx512: return cpuFeatures().avx512bw;
#endif
        // Without QUILLANE_X86, every path except scalar ends here.
        default: return false;
    }
}

Isa bestIsa() {
    constexpr Isa kBestFirst[] = {Isa::Avx512, Isa::Avx2, Isa::Sse41};
    for (Isa isa : kBestFirst)
        if (isaAvailable(isa)) return isa;
    return Isa::Scalar;
}

const Kernels& kernelsFor(Isa isa) {
    // An unavailable request, including any vector path on a build without x86, gets the scalar
    // table instead of one the processor cannot run.
    if (!isaAvailable(isa)) return scalarKernels();
    switch (isa) {
#if defined(QUILLANE_X86)
        case Isa::Sse41: return sse41Kernels();
        case Isa::Avx2: return avx2Kernels();
        case Isa::Avx512: return avx512Kernels();
#endif
        default: return scalarKernels();
    }
}

const Kernels& activeKernels() {
    const Kernels* table = __atomic_load_n(&activeTable, __ATOMIC_ACQUIRE);
    if (table == nullptr) {
        table = &kernelsFor(bestIsa());
        const Kernels* expected = nullptr;
        // When another thread stored first, possibly through selectIsa, the failed exchange loads
        // that pointer into expected, and that table is returned instead.
        if (!__atomic_compare_exchange_n(&activeTable, &expected, table, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
            table = expected;
    }
    return *table;
}

bool selectIsa(Isa isa) {
    if (!isaAvailable(isa)) return false;
    // The store is unconditional, so it replaces any cached table. A caller already holding the
    // old reference keeps using it.
    __atomic_store_n(&activeTable, &kernelsFor(isa), __ATOMIC_RELEASE);
    return true;
}

}  // namespace quillane
