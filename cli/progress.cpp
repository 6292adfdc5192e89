/*
 * Reports progress on stderr. Progress counts frames from its construction. While stderr is a
 * terminal, it redraws one line at most every 250 ms, and the first frame is always drawn. That
 * line shows the frames done, the time taken and the rate, plus, when known, the speed against
 * real time and the time left. finish wipes the line and then prints a one-line summary when one
 * is due.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>

namespace quillane::cli {
namespace {

constexpr auto kRefresh = std::chrono::milliseconds(250);

// ", 1.25x real time" when the stream says how fast it plays.
void printSpeed(double framesPerSecond, std::optional<double> frameRate) {
    if (frameRate && framesPerSecond > 0) std::fprintf(stderr, ", %.2fx real time", framesPerSecond / *frameRate);
}

}  // namespace

// Both choices are fixed here. The live line needs stderr to be a terminal. The summary comes with
// a live line or with --stats, and never when quiet.
Progress::Progress(ProgressChoice choice, std::optional<std::uint64_t> expectedFrames, std::optional<double> frameRate)
    : live_(!choice.quiet && isatty(STDERR_FILENO) == 1), summary_(live_ || (!choice.quiet && choice.stats)),
      expected_(expectedFrames), frameRate_(frameRate), start_(std::chrono::steady_clock::now()), lastShown_(start_) {}

double Progress::seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Progress::frameDone() {
    ++frames_;
    if (!live_) return;
    const auto now = std::chrono::steady_clock::now();
    if (shown_ && now - lastShown_ < kRefresh) return;
    show(now);
}

void Progress::show(std::chrono::steady_clock::time_point now) {
    lastShown_ = now;
    shown_ = true;
    const double elapsed = seconds();
    const double rate = elapsed > 0 ? frames_ / elapsed : 0;
    std::fprintf(stderr, "\r%llu frames, %.0f s, %.1f frames/s", static_cast<unsigned long long>(frames_), elapsed, rate);
    printSpeed(rate, frameRate_);
    // The >= test keeps the unsigned subtraction below from wrapping when more frames arrive than
    // expected. The > 0 test avoids dividing by zero for the percent.
    if (expected_ && *expected_ >= frames_ && *expected_ > 0 && rate > 0) {
        const double left = (*expected_ - frames_) / rate;
        std::fprintf(stderr, ", %.0f%%, %.0f s left", 100.0 * frames_ / *expected_, left);
    }
    std::fputs("\033[K", stderr);  // clear what a longer earlier line left
    std::fflush(stderr);
}

void Progress::finish() {
    // Wiping the live line first lets the summary start at column zero of a clean line.
    if (shown_) std::fputs("\r\033[K", stderr);
    if (!summary_) return;
    const double elapsed = seconds();
    const double rate = elapsed > 0 ? frames_ / elapsed : 0.0;
    std::fprintf(stderr, "quillane: %llu frames in %.2f s (%.1f frames/s", static_cast<unsigned long long>(frames_),
                 elapsed, rate);
    printSpeed(rate, frameRate_);
    std::fputs(")\n", stderr);
}

}  // namespace quillane::cli
