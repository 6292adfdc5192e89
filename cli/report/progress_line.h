#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quillane::cli {

// One item of the progress line, in a long and a short form. Items that
// matter less are dropped first when even the short forms do not fit.
struct ProgressItem {
    std::string longForm, shortForm;
    int keepRank = 0;  // 0 is kept longest
};

// The items joined by ", " in at most `width` columns: all long, else all
// short, else short without the items of the highest keepRank, one rank at a
// time; the first item alone is cut to the width as a last resort.
std::string fitProgressLine(const std::vector<ProgressItem>& items, std::size_t width);

// The columns of the terminal on this descriptor, or 80 when it does not say.
std::size_t terminalColumns(int fd);

}  // namespace quillane::cli
