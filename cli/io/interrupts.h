#pragma once

#include <csignal>

namespace quillane::cli {

// On SIGINT, SIGTERM and SIGHUP, until claimCompletion, the partial output
// named by setPartialOutput is removed and the process ends by that signal,
// so the shell reports 130, 143 and 129 and a script running the command
// stops too.
// A signal the command was started with ignored (nohup, a background job)
// stays ignored.
void installInterruptHandlers();

// The file to remove when interrupted, or nullptr; the text must outlive its registration.
void setPartialOutput(const char* path);

// Called once the output is complete, before it takes its name: from then on
// an interrupt no longer ends the run, which ends as a success. When an
// interrupt already took hold this does not return (the process ends by the
// signal, the old output in place), so no signal ever follows a replaced file.
void claimCompletion();

// Whether a progress line stands on standard error, to be cleared when interrupted.
void setProgressLineShown(bool shown);

// Holds off the interrupt signals in this thread while alive, so a file is
// registered before a signal can see it.
class InterruptsHeld {
public:
    InterruptsHeld();
    ~InterruptsHeld();
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t before_;
};

}  // namespace quillane::cli
