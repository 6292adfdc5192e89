/*
 * Returns the advice line for a "-" input or output that is a terminal, or empty; input is checked
 * first, so when both are terminals only its line is returned.
 */
#include "terminals.h"

#include <unistd.h>

namespace quillane::cli {

std::string terminalRefusal(const Options& o) {
    if (o.input == "-" && isatty(STDIN_FILENO) == 1)
        return "standard input is a terminal: name an INPUT file, or pipe a stream in "
               "(ffmpeg -i in.mkv -f yuv4mpegpipe - | quillane - OUTPUT)";
    if (o.output == "-" && isatty(STDOUT_FILENO) == 1)
        return "standard output is a terminal: name an OUTPUT file, or redirect or pipe standard output "
               "(> out.y4m, | ffmpeg -i - out.mkv)";
    return {};
}

}  // namespace quillane::cli
