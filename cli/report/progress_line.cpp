/*
 * Fits a progress line to a width. It first tries every item in long form. Next it uses short
 * forms while dropping the highest keep rank, one rank at a time. As a last resort it cuts the
 * rank-0 short line to the width. terminalColumns reads the terminal's width.
 */
#include "progress_line.h"

#include <sys/ioctl.h>

#include <algorithm>

namespace quillane::cli {
namespace {

std::string joined(const std::vector<ProgressItem>& items, bool shortForms, int highestRank) {
    std::string line;
    for (const ProgressItem& item : items) {
        if (item.keepRank > highestRank) continue;
        if (!line.empty()) line += ", ";
        line += shortForms ? item.shortForm : item.longForm;
    }
    return line;
}

}  // namespace

std::string fitProgressLine(const std::vector<ProgressItem>& items, std::size_t width) {
    int highestRank = 0;
    for (const ProgressItem& item : items) highestRank = std::max(highestRank, item.keepRank);
    // With ranks 0 to 4, a long line that is too wide is followed by the short forms of ranks 0 to
    // 4, then 0 to 3, and so on down to rank 0 alone.
    if (std::string line = joined(items, false, highestRank); line.size() <= width) return line;
    for (int rank = highestRank; rank >= 0; --rank)
        if (std::string line = joined(items, true, rank); line.size() <= width) return line;
    // Even the rank-0 items in short form are too wide, so the line is cut at the width.
    return joined(items, true, 0).substr(0, width);
}

std::size_t terminalColumns(int fd) {
    winsize size{};
    // Falls back to 80 columns when the descriptor is no terminal or the terminal reports a width
    // of zero.
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return 80;
    return size.ws_col;
}

}  // namespace quillane::cli
