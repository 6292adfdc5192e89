/*
 * Shows progress on stderr as one rewritten line of ranked items. show builds each figure in a
 * long and a short form, each with a keep rank, and fitProgressLine trims them to the terminal's
 * width. setProgressLineShown records whether a line is on screen. clearLine wipes that line, and
 * both finish and the destructor call it, so the line goes away however the object ends. The
 * summary also tells whether frames were cleaned as fields.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "interrupts.h"
#include "progress_line.h"

namespace quillane::cli {
namespace {

constexpr auto kRefresh = std::chrono::milliseconds(250);
constexpr const char* kClearLine = "\r\033[K";

// snprintf cuts anything longer than 63 characters, so the buffer cannot overflow.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// ", 1.25x real time" when the stream says how fast it plays.
void printSpeed(double framesPerSecond, std::optional<double> frameRate) {
    if (frameRate && framesPerSecond > 0) std::fprintf(stderr, ", %.2fx real time", framesPerSecond / *frameRate);
}

}  // namespace

Progress::Progress(ProgressChoice choice, std::optional<std::uint64_t> expectedFrames, std::optional<double> frameRate)
    : live_(!choice.quiet && isatty(STDERR_FILENO) == 1), summary_(live_ || (!choice.quiet && choice.stats)),
      expected_(expectedFrames), frameRate_(frameRate), start_(std::chrono::steady_clock::now()), lastShown_(start_) {}

// Covers runs that end without finish, such as an exception unwinding past this object.
Progress::~Progress() { clearLine(); }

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
    const double elapsed = seconds();
    const double rate = elapsed > 0 ? frames_ / elapsed : 0;
    const std::string frames = std::to_string(frames_);
    // The third value is the keep rank. Items with higher ranks are dropped first when the line is
    // too wide: the elapsed time (4) goes first, then the speed, the rate and the time left, while
    // the frame count and percent (0) stay.
    std::vector<ProgressItem> items = {
        {frames + " frames", frames + " fr", 0},
        {formatted("%.0f s", elapsed), formatted("%.0fs", elapsed), 4},
        {formatted("%.1f frames/s", rate), formatted("%.1f fps", rate), 2},
    };
    if (frameRate_ && rate > 0) {
        const double speed = rate / *frameRate_;
        items.push_back({formatted("%.2fx real time", speed), formatted("%.2fx", speed), 3});
    }
    // The same guards as before: no unsigned wrap when frames exceed the total, and no division by
    // zero.
    if (expected_ && *expected_ >= frames_ && *expected_ > 0 && rate > 0) {
        const double left = (*expected_ - frames_) / rate;
        const std::string percent = formatted("%.0f%%", 100.0 * frames_ / *expected_);
        items.push_back({percent, percent, 0});
        items.push_back({formatted("%.0f s left", left), formatted("%.0fs left", left), 1});
    }
    // One column short of the width: a line that fills it wraps on some terminals.
    const std::size_t columns = terminalColumns(STDERR_FILENO);
    const std::string line = fitProgressLine(items, columns > 1 ? columns - 1 : 1);
    std::fprintf(stderr, "\r%s\033[K", line.c_str());  // clears what a longer earlier line left
    std::fflush(stderr);
    // The shown state is reported only on the change from hidden to shown, not on every redraw.
    if (!shown_) setProgressLineShown(true);
    shown_ = true;
}

void Progress::clearLine() {
    // Nothing is on screen, so a second call, such as the destructor's after finish, does nothing.
    if (!shown_) return;
    std::fputs(kClearLine, stderr);
    std::fflush(stderr);
    setProgressLineShown(false);
    shown_ = false;
}

void Progress::finish() {
    clearLine();
    if (!summary_) return;
    const double elapsed = seconds();
    const double rate = elapsed > 0 ? frames_ / elapsed : 0.0;
    // Whether interlaced frames were cleaned field by field (--fields).
    std::string how = "whole frames";
    // If all 100 frames were fields this reads "as fields", if 40 were it reads "40 as fields",
    // and with none it stays "whole frames".
    if (fieldFrames_ > 0) how = fieldFrames_ == frames_ ? "as fields" : std::to_string(fieldFrames_) + " as fields";
    std::fprintf(stderr, "quillane: %llu frames in %.2f s, %s (%.1f frames/s", static_cast<unsigned long long>(frames_),
                 elapsed, how.c_str(), rate);
    printSpeed(rate, frameRate_);
    std::fputs(")\n", stderr);
}

}  // namespace quillane::cli
