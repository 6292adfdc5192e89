// Frames per second of the C-interface module in the real AviSynth+ core
// against the bare core on the same frames, in one run: rounds alternate
// the two sides, and each side's fastest round counts. Both sides copy each
// source frame into a frame of their own first (the host side in its
// source filter, as a decoder would fill a new frame), so the difference is
// what the host and the binding cost. The ratio within each round is shown
// too, and their median, as a busy machine slows either side in a round.
//
//   avs_c_host_speed [FRAMES_PER_ROUND] [ROUNDS] [WIDTH HEIGHT]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host_session.h"
#include "pattern_source.h"
#include "instruction_sets.h"
#include "process_frame.h"

namespace quillane::test {
namespace {

constexpr int kDistinctFrames = 8;
constexpr int kPlaneSelector[3] = {avsc::kPlaneY, 2, 4};

// The source pictures, held once, planes tightly packed.
struct Pictures {
    int width, height;
    std::vector<std::vector<std::uint8_t>> planes[kDistinctFrames];  // [frame][plane]
};

int planeWidth(const Pictures& p, int plane) { return plane == 0 ? p.width : p.width / 2; }
int planeHeight(const Pictures& p, int plane) { return plane == 0 ? p.height : p.height / 2; }

Pictures makePictures(int width, int height) {
    Pictures p{width, height, {}};
    for (int n = 0; n < kDistinctFrames; ++n)
        for (int plane = 0; plane < 3; ++plane) {
            std::vector<std::uint8_t> bytes(static_cast<size_t>(planeWidth(p, plane)) * planeHeight(p, plane));
            for (int y = 0; y < planeHeight(p, plane); ++y)
                for (int x = 0; x < planeWidth(p, plane); ++x)
                    bytes[static_cast<size_t>(y) * planeWidth(p, plane) + x] = patternByte(n, plane, x, y);
            p.planes[n].push_back(std::move(bytes));
        }
    return p;
}

struct SourceState {
    const AvsApi* api;
    const Pictures* pictures;
};

AVS_VideoFrame* copyingSource(AVS_FilterInfo* fi, int n) {
    const SourceState& s = *static_cast<const SourceState*>(fi->user_data);
    AVS_VideoFrame* frame = s.api->newVideoFrameA(fi->env, &fi->vi, 64);
    const auto& planes = s.pictures->planes[n % kDistinctFrames];
    for (int plane = 0; plane < 3; ++plane) {
        std::uint8_t* to = s.api->getWritePtrP(frame, kPlaneSelector[plane]);
        const int pitch = s.api->getPitchP(frame, kPlaneSelector[plane]);
        const int w = planeWidth(*s.pictures, plane);
        for (int y = 0; y < planeHeight(*s.pictures, plane); ++y)
            std::memcpy(to + static_cast<std::ptrdiff_t>(y) * pitch, planes[plane].data() + static_cast<size_t>(y) * w, w);
    }
    return frame;
}

void freeSource(AVS_FilterInfo* fi) { delete static_cast<SourceState*>(fi->user_data); }

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace
}  // namespace quillane::test

int main(int argc, char** argv) {
    using namespace quillane;
    using namespace quillane::test;
    const int frames = argc > 1 ? std::atoi(argv[1]) : 300;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    const int width = argc > 4 ? std::atoi(argv[3]) : 1920, height = argc > 4 ? std::atoi(argv[4]) : 1080;
    std::string why;
    const AvsApi* api = loadAvsApi(why);
    if (api == nullptr) {
        std::printf("skipped: %s\n", why.c_str());
        return 77;
    }
    HostSession session(*api);
    if (!session.loadError().empty()) {
        std::printf("LoadPlugin failed: %s\n", session.loadError().c_str());
        return 1;
    }
    const Pictures pictures = makePictures(width, height);

    std::string error;
    AVS_Clip* blank = session.eval("BlankClip(length=" + std::to_string(frames) + ", width=" + std::to_string(width) +
                                       ", height=" + std::to_string(height) + ", pixel_type=\"YV12\")",
                                   error);
    AVS_Value child{};
    api->setToClip(&child, blank);
    api->releaseClip(blank);
    AVS_FilterInfo* fi = nullptr;
    AVS_Clip* source = api->newCFilter(session.env(), &fi, child, 1);
    api->releaseValue(child);
    fi->user_data = new SourceState{api, &pictures};
    fi->get_frame = copyingSource;
    fi->free_filter = freeSource;
    session.setClip("source", source);
    api->releaseClip(source);
    AVS_Clip* filtered = session.eval("source.Quillane()", error);
    if (filtered == nullptr) {
        std::printf("Quillane failed: %s\n", error.c_str());
        return 1;
    }

    // The bare side: the same copy into a frame of its own, then processFrame.
    std::vector<std::uint8_t> frame(static_cast<size_t>(width) * height * 3 / 2);
    RowScratch scratch;
    if (!scratch.create(static_cast<std::uint32_t>(width))) return 1;
    const auto& rowFunctions = rowFunctionsFor(bestIsa());
    const FilterSettings settings;

    double bestHost = 1e30, bestCore = 1e30;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int n = 0; n < frames; ++n) {
            AVS_VideoFrame* f = api->getFrame(filtered, n);
            if (f == nullptr) {
                std::printf("frame %d: %s\n", n, api->clipGetError(filtered));
                return 1;
            }
            api->releaseVideoFrame(f);
        }
        const double host = seconds(start);
        start = std::chrono::steady_clock::now();
        for (int n = 0; n < frames; ++n) {
            const auto& planes = pictures.planes[n % kDistinctFrames];
            std::uint8_t* to = frame.data();
            for (int plane = 0; plane < 3; ++plane) {
                std::memcpy(to, planes[plane].data(), planes[plane].size());
                to += planes[plane].size();
            }
            processFrame(FrameView{frame.data(), width, static_cast<std::uint32_t>(width),
                                   static_cast<std::uint32_t>(height), FrameLayout::Planar},
                         settings, rowFunctions, scratch);
        }
        const double core = seconds(start);
        ratios.push_back(core / host);
        bestHost = std::min(bestHost, host);
        bestCore = std::min(bestCore, core);
        std::printf("round %d: module in AviSynth+ %.1f fps, bare core %.1f fps, ratio %.3f\n", round + 1, frames / host,
                    frames / core, core / host);
    }
    std::sort(ratios.begin(), ratios.end());
    std::printf("%dx%d YV12, %d frames a round, %d rounds, %s path: module in AviSynth+ %.1f fps, bare core %.1f fps "
                "(fastest rounds), ratio %.3f; median of the rounds' ratios %.3f\n",
                width, height, frames, rounds, isaName(bestIsa()), frames / bestHost, frames / bestCore,
                bestCore / bestHost, ratios[ratios.size() / 2]);
    api->releaseClip(filtered);
    return 0;
}
