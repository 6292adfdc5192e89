#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace quillane::cli {

struct ProgressChoice {
    bool quiet = false;  // nothing at all
    bool stats = false;  // the summary line even when stderr is not a terminal
};

// While stderr is a terminal: frames done, time taken, frames per second and,
// when the frame rate is known, the speed against real time, with percent
// and time left when the total is known, on one rewritten line; then a
// summary line, which --stats asks for elsewhere too. The line fits the
// terminal's width, and is cleared however the run ends (an interrupt
// included), so what is written next starts on a clean line.
class Progress {
public:
    Progress(ProgressChoice choice, std::optional<std::uint64_t> expectedFrames, std::optional<double> frameRate);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void frameDone();
    // Of the frames done, these more were cleaned as two fields, for the summary.
    void addFieldFrames(std::uint64_t frames) { fieldFrames_ += frames; }
    void finish();

private:
    double seconds() const;
    void show(std::chrono::steady_clock::time_point now);
    void clearLine();

    bool live_, summary_;
    std::optional<std::uint64_t> expected_;
    std::optional<double> frameRate_;
    std::uint64_t frames_ = 0, fieldFrames_ = 0;
    std::chrono::steady_clock::time_point start_, lastShown_;
    bool shown_ = false;
};

}  // namespace quillane::cli
