#pragma once

#include <string>

namespace quillane::cli {

// Raised for a failure that ends the run: one line for stderr.
struct RunError {
    std::string message;
    bool quiet = false;    // the reader went away: exit without a message
    bool setting = false;  // a setting refused once the input was seen: a usage error
};

}  // namespace quillane::cli
