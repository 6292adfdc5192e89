// processFrame on 1920x1080 frames for every path, type and luma layout in
// turn, one frame each per turn, so that every case meets the same machine
// moment by moment: a shared, noisy machine slows them all alike. Prints a
// line per case: its name, the fastest frame and the median frame in
// microseconds. Ratios of the fastest frames are steadier than ratios of
// separately timed runs.
//
//   alternating_frames [TURNS]   (default 300)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_frame.h"
#include "isa_choice.h"
#include "process_frame.h"

namespace {

using namespace quillane;

struct Case {
    std::string name;
    const RowFunctions* rowFunctions;
    FilterSettings settings;
    bench::BenchFrame* frame;
    std::vector<double> micros;
};

}  // namespace

int main(int argc, char** argv) {
    const int turns = argc > 1 ? std::atoi(argv[1]) : 300;
    if (turns < 1) {
        std::fprintf(stderr, "alternating_frames: TURNS must be a whole number from 1 up\n");
        return 2;
    }
    const bench::Size size{1920, 1080};
    bench::BenchFrame packed(size, FrameLayout::PackedYuy2), planar(size, FrameLayout::Planar);
    if (!packed.ready || !planar.ready) {
        std::fprintf(stderr, "alternating_frames: cannot create scratch\n");
        return 1;
    }
    std::vector<Case> cases;
    for (bench::BenchFrame* frame : {&packed, &planar})
        for (Isa isa : availableIsas()) {
            if (isa == Isa::Scalar) continue;  // a reference, not a contender: minutes per turn
            for (int type = 0; type <= 2; ++type) {
                FilterSettings settings;
                settings.type = type;
                cases.push_back({bench::caseName(frame->view.layout, isa, type, size), &rowFunctionsFor(isa), settings,
                                 frame, {}});
            }
        }
    for (int turn = 0; turn < turns; ++turn)
        for (Case& c : cases) {
            const auto start = std::chrono::steady_clock::now();
            processFrame(c.frame->view, c.settings, *c.rowFunctions, c.frame->scratch);
            benchmark::ClobberMemory();
            c.micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    for (Case& c : cases) {
        std::sort(c.micros.begin(), c.micros.end());
        std::printf("%s %.1f %.1f\n", c.name.c_str(), c.micros.front(), c.micros[c.micros.size() / 2]);
    }
}
