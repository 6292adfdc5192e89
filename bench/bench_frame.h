/*
 * Builds the frame every processFrame benchmark times, and names each case. Whatever the layout,
 * the frame holds two bytes per pixel of noise from a generator with a fixed seed, so every
 * program and every run starts from the same bytes. Callers must check ready before using the
 * frame.
 */
#pragma once

// What the benchmarks share: a noisy frame with its scratch, and the rate counters.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "frame_view.h"
#include "isa_choice.h"
#include "row_scratch.h"

namespace quillane::bench {

struct Size {
    std::uint32_t width, height;
    std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// A processFrame case's name, as speed_ratios.sh reads it from every program that times one.
inline std::string caseName(FrameLayout layout, Isa isa, int type, const Size& size) {
    // For example, planar luma, type 1 and 1920x1080 give "processFramePlanar/<path
    // name>/type1/1920x1080".
    return std::string(layout == FrameLayout::Planar ? "processFramePlanar" : "processFrame") + "/" +
           std::string(isaName(isa)) + "/type" + std::to_string(type) + "/" + size.name();
}

struct BenchFrame {
    std::vector<std::uint8_t> bytes;
    RowScratch scratch;
    FrameView view;
    bool ready = false;

    // Planar luma uses only the first width*height bytes, with width as its stride.
    BenchFrame(Size size, FrameLayout layout) : bytes(std::size_t{size.width} * size.height * 2) {
        std::mt19937 rng(7);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        const std::uint32_t rowBytes = layout == FrameLayout::Planar ? size.width : size.width * 2;
        view = FrameView{bytes.data(), static_cast<std::int32_t>(rowBytes), size.width, size.height, layout};
        // False when the scratch cannot be made; every caller here then skips the case or quits.
        ready = scratch.create(size.width);
    }
};

inline void setRates(benchmark::State& state, double pixelsPerIteration) {
    const auto iterations = static_cast<double>(state.iterations());
    // kIsRate divides by the elapsed time, so the counter becomes pixels per second. A 1920x1080
    // frame counts 2073600 pixels per iteration.
    state.counters["pixels/s"] = benchmark::Counter(iterations * pixelsPerIteration, benchmark::Counter::kIsRate);
}

}  // namespace quillane::bench
