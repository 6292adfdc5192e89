// The command's cleaner alone over every frame of a clip held in memory, on
// one thread: the bare core that the command is held against on the same
// frames.
//
//   clip_bench CLIP [PASSES] [ISA]
//
// CLIP is a YUV4MPEG2 file; prints the wall seconds of the fastest of PASSES
// passes (default 3) over all its frames, then the frame count.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "input_file.h"
#include "filter_settings.h"
#include "frame_cleaner.h"
#include "frame_reader.h"
#include "isa_choice.h"

using namespace quillane;
using namespace quillane::cli;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: clip_bench CLIP [PASSES] [ISA]\n");
        return 2;
    }
    const int passes = argc > 2 ? std::atoi(argv[2]) : 3;
    const std::optional<Isa> isa = argc > 3 ? parseIsa(argv[3]) : bestIsa();
    if (!isa || !isaAvailable(*isa)) {
        std::fprintf(stderr, "clip_bench: no such path here\n");
        return 2;
    }
    try {
        InputFile input(argv[1]);
        FrameReader reader(input, std::nullopt);
        const StreamFormat& format = reader.format();
        std::vector<Frame> frames;
        for (Frame frame; reader.read(frame);) frames.push_back(frame);
        // The defaults, as the command runs them.
        FrameCleaner cleaner(format, FilterSettings{}, rowFunctionsFor(*isa));
        double best = 0;
        for (int pass = 0; pass < passes; ++pass) {
            const auto start = std::chrono::steady_clock::now();
            for (Frame& frame : frames) cleaner.clean(frame.bytes.data());
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (pass == 0 || took.count() < best) best = took.count();
        }
        std::printf("%.6f %zu\n", best, frames.size());
    } catch (const RunError& e) {
        std::fprintf(stderr, "clip_bench: %s\n", e.message.c_str());
        return 1;
    }
    return 0;
}
