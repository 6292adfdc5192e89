// processFrame per path, type, frame size and luma layout, in frames per second.

#include <string>

#include "bench_frame.h"
#include "isa_choice.h"
#include "process_frame.h"

namespace {

using namespace quillane;
using quillane::bench::BenchFrame;
using quillane::bench::Size;

// Each registered case builds its own frame, so no case inherits another's output.
void processFrameBench(benchmark::State& state, Isa isa, int type, Size size, FrameLayout layout) {
    BenchFrame frame(size, layout);
    // A case without scratch is reported as an error instead of being timed.
    if (!frame.ready) return state.SkipWithError("cannot create scratch");
    FilterSettings settings;
    settings.type = type;
    const RowFunctions& rowFunctions = rowFunctionsFor(isa);
    for (auto _ : state) {
        processFrame(frame.view, settings, rowFunctions, frame.scratch);
        // Keeps the compiler from dropping or merging the frame writes of repeated iterations.
        benchmark::ClobberMemory();
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    quillane::bench::setRates(state, static_cast<double>(size.width) * size.height);
}

// Registration runs during static initialization, before BENCHMARK_MAIN's main. Scalar is included
// here, unlike the alternating programs. That gives 2 layouts × paths × 3 types × 2 sizes cases,
// for example 36 with three paths.
const bool registered = [] {
    for (FrameLayout layout : {FrameLayout::PackedYuy2, FrameLayout::Planar})
        for (Isa isa : availableIsas())
            for (int type = 0; type <= 2; ++type)
                for (Size size : {Size{720, 480}, Size{1920, 1080}}) {
                    const std::string name = quillane::bench::caseName(layout, isa, type, size);
                    benchmark::RegisterBenchmark(name.c_str(), processFrameBench, isa, type, size, layout)
                        ->Unit(benchmark::kMicrosecond);
                }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
