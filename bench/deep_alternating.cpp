// processFrame on 1920x1080 luma at 10 bits (16-bit samples) beside the same
// picture at 8 bits, on every SIMD path and type, one frame each per turn so
// that both meet the same machine moment by moment. Prints a line per pair:
// path, type, the fastest and the median frame of each in microseconds, and
// the ratio of the fastest frames (10-bit over 8-bit).
//
//   deep_alternating [TURNS [PATH]]   (default 300 turns, every SIMD path)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench_frame.h"
#include "isa_choice.h"
#include "process_frame.h"

namespace {

using namespace quillane;

// A 10-bit luma plane with the noise of the 8-bit bench frame in its top 8 bits.
struct DeepFrame {
    std::vector<std::uint8_t> bytes;
    RowScratch scratch;
    FrameView view;
    bool ready = false;

    DeepFrame(const bench::Size& size, const std::vector<std::uint8_t>& eightBit)
        : bytes(std::size_t{size.width} * size.height * 2) {
        std::mt19937 rng(7);
        for (std::size_t i = 0; i < bytes.size() / 2; ++i) {
            const unsigned v = static_cast<unsigned>(eightBit[i]) << 2 | (rng() & 3);
            bytes[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
            bytes[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        view = FrameView{bytes.data(), static_cast<std::int32_t>(size.width * 2), size.width, size.height,
                         FrameLayout::Planar16};
        view.bitDepth = 10;
        ready = scratch.create(size.width, RowScratch::kDeepSampleBytes);
    }
};

struct Timing {
    std::vector<double> micros;
    void add(std::chrono::steady_clock::time_point start) {
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    double fastest() { return *std::min_element(micros.begin(), micros.end()); }
    double median() {
        std::sort(micros.begin(), micros.end());
        return micros[micros.size() / 2];
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int turns = argc > 1 ? std::atoi(argv[1]) : 300;
    if (turns < 1) {
        std::fprintf(stderr, "deep_alternating: TURNS must be a whole number from 1 up\n");
        return 2;
    }
    const bench::Size size{1920, 1080};
    bench::BenchFrame planar(size, FrameLayout::Planar);
    DeepFrame deep(size, planar.bytes);
    if (!planar.ready || !deep.ready) {
        std::fprintf(stderr, "deep_alternating: cannot create scratch\n");
        return 1;
    }
    struct Pair {
        Isa isa;
        FilterSettings settings;
        Timing eightBit, tenBit;
    };
    std::vector<Pair> pairs;
    for (Isa isa : availableIsas()) {
        if (isa == Isa::Scalar || (argc > 2 && std::strcmp(argv[2], isaName(isa)) != 0)) continue;
        for (int type = 0; type <= 2; ++type) {
            FilterSettings settings;
            settings.type = type;
            pairs.push_back({isa, settings, {}, {}});
        }
    }
    for (int turn = 0; turn < turns; ++turn)
        for (Pair& p : pairs) {
            const RowFunctions& rowFunctions = rowFunctionsFor(p.isa);
            auto start = std::chrono::steady_clock::now();
            processFrame(planar.view, p.settings, rowFunctions, planar.scratch);
            benchmark::ClobberMemory();
            p.eightBit.add(start);
            start = std::chrono::steady_clock::now();
            processFrame(deep.view, p.settings, rowFunctions, deep.scratch);
            benchmark::ClobberMemory();
            p.tenBit.add(start);
        }
    std::printf("path type 8-bit-fastest 8-bit-median 10-bit-fastest 10-bit-median ratio\n");
    for (Pair& p : pairs)
        std::printf("%s %d %.1f %.1f %.1f %.1f %.2f\n", isaName(p.isa), p.settings.type, p.eightBit.fastest(),
                    p.eightBit.median(), p.tenBit.fastest(), p.tenBit.median(), p.tenBit.fastest() / p.eightBit.fastest());
}
