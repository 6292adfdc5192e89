#pragma once

#include <string>

#include "options.h"

namespace quillane::cli {

// Video is not typed at a terminal nor shown on one: what to do instead when
// the command would read from or write to one, or empty.
std::string terminalRefusal(const Options& options);

}  // namespace quillane::cli
