#pragma once

// The verdicts of one case: a line per check, "ok ..." or "FAIL ...".
class Checks {
public:
    // Says the line and counts it; returns ok.
    bool check(bool ok, const char* fmt, ...);
    bool allPassed() const { return failed_ == 0 && passed_ > 0; }

private:
    int passed_ = 0;
    int failed_ = 0;
};
