// The VapourSynth plugin in the real host against the bare core, on the same
// 1080p 4:2:0 frames, in the same run: every round times each side once, in
// turn, and a side's fastest round counts (the median of the rounds' own
// ratios is shown beside it).
//
//   vapoursynth_bench [ROUNDS] [FRAMES]     (defaults 7 and 600)
//
// The host serves the frames from memory (a source node handing out
// references to eight frames made once), so its figures are the plugin's
// and the host's cost alone; the bare core cleans the same eight lumas into
// a fresh plane of the host's stride, as the plugin does. Needs the host as
// the tests do ($QUILLANE_VAPOURSYNTH_CORE, else ../shared/hosts).

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <vector>

#include "filter_settings.h"
#include "isa_choice.h"
#include "pattern_bytes.h"
#include "process_frame.h"
#include "vapoursynth_session.h"

using namespace quillane;
using namespace quillane::vstest;

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kHeldFrames = 8;

using Clock = std::chrono::steady_clock;

// Wall and processor seconds of a pass: on a machine others share, the
// processor time of the one-thread sides is what the work itself took.
struct Pass {
    double wall = 0, processor = 0;
};

double processorSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

class Stopwatch {
public:
    Pass stop() const {
        return Pass{std::chrono::duration<double>(Clock::now() - wall_).count(), processorSeconds() - processor_};
    }

private:
    Clock::time_point wall_ = Clock::now();
    double processor_ = processorSeconds();
};

// A source of kHeldFrames frames made once, handed out by reference.
class HeldFrames {
public:
    HeldFrames(const HeldFrames&) = delete;
    HeldFrames& operator=(const HeldFrames&) = delete;
    HeldFrames(const vsapi::Api& api, vsapi::Core* core) : api_(api) {
        vsapi::VideoInfo info{};
        api.queryVideoFormat(&info.format, vsapi::kYuv, vsapi::kInteger, 8, 1, 1, core);
        info.fpsNum = 25;
        info.fpsDen = 1;
        info.width = kWidth;
        info.height = kHeight;
        info.numFrames = 1 << 30;
        for (int n = 0; n < kHeldFrames; ++n) {
            vsapi::Frame* frame = api.newVideoFrame(&info.format, kWidth, kHeight, nullptr, core);
            for (int p = 0; p < 3; ++p) {
                std::uint8_t* row = api.getWritePtr(frame, p);
                for (int y = 0; y < api.getFrameHeight(frame, p); ++y, row += api.getStride(frame, p))
                    for (int x = 0; x < api.getFrameWidth(frame, p); ++x) row[x] = patternByte(n, p, x, y);
            }
            frames_.push_back(frame);
        }
        node_ = api.createVideoFilter2("HeldFrames", &info, &HeldFrames::getFrame, nullptr, vsapi::kParallel, nullptr,
                                       0, this, core);
    }
    ~HeldFrames() {
        api_.freeNode(node_);
        for (const vsapi::Frame* frame : frames_) api_.freeFrame(frame);
    }
    vsapi::Node* node() const { return node_; }
    const vsapi::Frame* frame(int n) const { return frames_[n % kHeldFrames]; }

private:
    static const vsapi::Frame* getFrame(int n, int reason, void* self, void**, vsapi::FrameContext*, vsapi::Core*,
                                        const vsapi::Api* api) {
        return reason == vsapi::kInitial ? api->addFrameRef(static_cast<HeldFrames*>(self)->frame(n)) : nullptr;
    }
    const vsapi::Api& api_;
    std::vector<const vsapi::Frame*> frames_;
    vsapi::Node* node_ = nullptr;
};

// Frames 0..count-1 of the node through getFrameAsync, `window` asked for at a time.
class Pump {
public:
    Pump(const vsapi::Api& api, vsapi::Node* node, int count, int window)
        : api_(api), node_(node), count_(count), window_(window) {}

    Pass time() {
        const Stopwatch stopwatch;
        next_ = 0;
        done_ = 0;
        for (int i = 0; i < window_ && i < count_; ++i) api_.getFrameAsync(next_++, node_, &Pump::frameDone, this);
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [&] { return done_ == count_; });
        return stopwatch.stop();
    }
    bool failed() const { return failed_; }

private:
    static void frameDone(void* self, const vsapi::Frame* frame, int, vsapi::Node*, const char*) {
        Pump& pump = *static_cast<Pump*>(self);
        if (frame == nullptr) pump.failed_ = true;
        pump.api_.freeFrame(frame);
        const int n = pump.next_++;
        if (n < pump.count_) pump.api_.getFrameAsync(n, pump.node_, &Pump::frameDone, self);
        const std::lock_guard<std::mutex> lock(pump.mutex_);
        if (++pump.done_ == pump.count_) pump.finished_.notify_all();
    }

    const vsapi::Api& api_;
    vsapi::Node* node_;
    const int count_, window_;
    std::atomic<int> next_{0};
    std::atomic<bool> failed_{false};
    int done_ = 0;
    std::mutex mutex_;
    std::condition_variable finished_;
};

// The bare core: the held frames' lumas cleaned into one fresh plane.
class BareCore {
public:
    BareCore(const vsapi::Api& api, const HeldFrames& held) : stride_(api.getStride(held.frame(0), 0)) {
        for (int n = 0; n < kHeldFrames; ++n) {
            const std::uint8_t* from = api.getReadPtr(held.frame(n), 0);
            lumas_.emplace_back(from, from + stride_ * kHeight);
        }
        output_.resize(lumas_[0].size());
        scratch_.create(kWidth);
    }
    Pass time(int count) {
        const FilterSettings settings = makeFilterSettings(kDefaultStrength, kDefaultThreshold, kDefaultType, 0);
        const auto& rowFunctions = rowFunctionsFor(bestIsa());
        const Stopwatch stopwatch;
        for (int n = 0; n < count; ++n)
            processFrame(FrameView{output_.data(), static_cast<std::int32_t>(stride_), kWidth, kHeight,
                                   FrameLayout::Planar, lumas_[n % kHeldFrames].data()},
                         settings, rowFunctions, scratch_);
        return stopwatch.stop();
    }

private:
    const std::ptrdiff_t stride_;
    std::vector<std::vector<std::uint8_t>> lumas_;
    std::vector<std::uint8_t> output_;
    RowScratch scratch_;
};

struct HostSide {
    explicit HostSide(int threads) : session(threads) {
        if (!session.ready()) return;
        held.emplace(session.api(), session.core());
        std::string error;
        node = session.quillane(held->node(), {}, error);
        if (node == nullptr) std::fprintf(stderr, "vapoursynth_bench: %s\n", error.c_str());
    }
    ~HostSide() {
        if (node != nullptr) session.api().freeNode(node);
    }
    Session session;
    std::optional<HeldFrames> held;
    vsapi::Node* node = nullptr;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 600;
    HostSide one(1), two(2);
    if (!one.session.skipReason().empty()) {
        std::fprintf(stderr, "vapoursynth_bench: %s\n", one.session.skipReason().c_str());
        return 77;
    }
    if (one.node == nullptr || two.node == nullptr) {
        std::fprintf(stderr, "vapoursynth_bench: the host did not load the plugin: %s\n",
                     one.session.loadError().c_str());
        return 1;
    }
    BareCore core(one.session.api(), *one.held);
    Pump hostOne(one.session.api(), one.node, frames, 2), hostTwo(two.session.api(), two.node, frames, 4);

    std::vector<Pass> core1, host1, host2;
    std::vector<double> hostRatios, threadRatios;
    for (int r = 0; r < rounds; ++r) {
        core1.push_back(core.time(frames));
        host1.push_back(hostOne.time());
        host2.push_back(hostTwo.time());
        hostRatios.push_back(core1.back().wall / host1.back().wall);
        threadRatios.push_back(host1.back().wall / host2.back().wall);
    }
    if (hostOne.failed() || hostTwo.failed()) {
        std::fprintf(stderr, "vapoursynth_bench: the host gave an error for a frame\n");
        return 1;
    }
    const auto fastest = [&](const std::vector<Pass>& passes, double Pass::*field) {
        double best = passes[0].*field;
        for (const Pass& pass : passes) best = std::min(best, pass.*field);
        return frames / best;
    };
    const double coreFps = fastest(core1, &Pass::wall), oneFps = fastest(host1, &Pass::wall),
                 twoFps = fastest(host2, &Pass::wall);
    const double coreCpuFps = fastest(core1, &Pass::processor), oneCpuFps = fastest(host1, &Pass::processor),
                 twoCpuFps = fastest(host2, &Pass::processor);
    std::printf("%dx%d YUV420P8, %d frames a pass, fastest of %d rounds (%s path)\n", kWidth, kHeight, frames, rounds,
                isaName(bestIsa()));
    std::printf("bare core, 1 thread        %8.1f frames/s (%.1f per processor second)\n", coreFps, coreCpuFps);
    std::printf("host, 1 thread             %8.1f frames/s (%.1f per processor second)\n", oneFps, oneCpuFps);
    // Equal frames per processor second on two threads mean the threads did
    // not wait for each other: what is missing from 2x is processors.
    std::printf("host, 2 threads            %8.1f frames/s (%.1f per processor second)\n", twoFps, twoCpuFps);
    std::printf("host / core (1 thread)     %8.3f   (median of rounds %.3f; by processor time %.3f; target >= 0.9)\n",
                oneFps / coreFps, median(hostRatios), oneCpuFps / coreCpuFps);
    std::printf("host 2 threads / 1 thread  %8.3f   (median of rounds %.3f; target >= 1.8)\n", twoFps / oneFps,
                median(threadRatios));
    return 0;
}
