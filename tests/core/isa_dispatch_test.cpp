// Which path runs: chosen from the processor's features, never one it lacks.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "cpu_features.h"
#include "instruction_sets.h"
#include "isa_choice.h"

namespace quillane {
namespace {

// Prints the detected features, then walks kEveryIsa in order: each available path must follow an
// available one, and none after bestIsa() may be available, so the list runs from least to most
// demanding.
TEST(IsaDispatch, BestPathIsTheMostCapableTheProcessorAndSystemSupport) {
    const CpuFeatures cpu = cpuFeatures();
    std::cout << "[ info     ] sse4.1 " << cpu.sse41 << ", avx2 " << cpu.avx2 << ", avx512bw " << cpu.avx512bw
              << ": best path " << isaName(bestIsa()) << "\n";
    EXPECT_TRUE(isaAvailable(bestIsa()));
    // pastBest turns true only after the entry equal to bestIsa() has been checked, so that entry
    // itself is not held to be unavailable.
    bool pastBest = false;
    for (std::size_t i = 0; i < std::size(kEveryIsa); ++i) {
        SCOPED_TRACE(isaName(kEveryIsa[i]));
        // Each path needs what the ones before it need, so the available ones come first.
        if (i > 0 && isaAvailable(kEveryIsa[i])) {
            EXPECT_TRUE(isaAvailable(kEveryIsa[i - 1]));
        }
        if (pastBest) {
            EXPECT_FALSE(isaAvailable(kEveryIsa[i]));
        }
        pastBest = pastBest || kEveryIsa[i] == bestIsa();
    }
    EXPECT_EQ(kEveryIsa[0], Isa::Scalar);
    EXPECT_TRUE(isaAvailable(Isa::Scalar));
    // Only checked on x86 builds; elsewhere Scalar may be the best path even on such a processor.
    if (kX86Build && cpu.sse41) {
        EXPECT_NE(bestIsa(), Isa::Scalar) << "an x86 build carries the vector paths";
    }
    EXPECT_TRUE(cpu.sse41 || !cpu.avx2) << "AVX2 is only used on top of the SSE4.1 requirement";
    EXPECT_TRUE(cpu.avx2 || !cpu.avx512bw);
}

// Unavailable paths must return the Scalar table itself, compared by address, while each available
// path's table differs from every other available one's; each name must parse back to its path.
TEST(IsaDispatch, EachPathHasItsOwnTableOrFallsBackToScalar) {
    const RowFunctions& scalar = rowFunctionsFor(Isa::Scalar);
    for (Isa isa : kEveryIsa) {
        SCOPED_TRACE(std::string(isaName(isa)));
        EXPECT_EQ(parseIsa(isaName(isa)), isa);
        const RowFunctions& table = rowFunctionsFor(isa);
        if (!isaAvailable(isa)) {
            EXPECT_EQ(&table, &scalar);
            continue;
        }
        for (Isa other : kEveryIsa) {
            if (other != isa && isaAvailable(other)) {
                EXPECT_NE(&table, &rowFunctionsFor(other)) << isaName(other);
            }
        }
    }
    // One past the last listed value tests out-of-range input: it is reported unavailable and
    // falls back to the Scalar table.
    const auto beyond = static_cast<Isa>(std::size(kEveryIsa));
    EXPECT_FALSE(isaAvailable(beyond));
    EXPECT_EQ(&rowFunctionsFor(beyond), &scalar);
    // "auto" is not the name of any path, so parsing it yields nothing.
    EXPECT_FALSE(parseIsa("auto"));
}

}  // namespace
}  // namespace quillane
