#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "filter_settings.h"
#include "frame_check.h"
#include "host_session.h"

namespace quillane::test {

// Tests in the real AviSynth+ core, with the module loaded into one script
// environment per test program; skipped, with how to point them at a host,
// where none is found.
class RealHost {
protected:
    void startHost();  // call from SetUp
    HostSession& session() { return *session_; }
    const AvsApi& api() { return session_->api(); }

    // Output of a script over a pattern source bound to `source`.
    AVS_Clip* filtered(const std::string& pixelType, int width, int height, int frames, const std::string& script,
                       std::string& error, int failFrame = -1);

    static FilterSettings settings(int strength, float threshold, int type, int debug) {
        return FilterSettings{strength, static_cast<int>(threshold * 4.0f), type, debug};
    }

private:
    static std::unique_ptr<HostSession> session_;
};

// A script call's settings and what the filter makes of them.
struct SettingsCase {
    const char* name;
    const char* arguments;
    int strength;
    float threshold;
    int type, debug;
};

inline void PrintTo(const SettingsCase& c, std::ostream* out) { *out << c.arguments; }

}  // namespace quillane::test
