/*
 * Makes text fit to echo in one-line messages. printable escapes control bytes, inQuotes wraps the
 * escaped text in single quotes, and describeFailure joins an action, the path and the system's
 * error text.
 */
#include "message_text.h"

#include <cstring>

namespace quillane::cli {

std::string printable(std::string_view text) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        // Bytes below 0x20 and DEL become \xNN, so a newline turns into \x0a. Bytes from 0x80 up
        // pass unchanged, which leaves UTF-8 sequences intact.
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string inQuotes(std::string_view text) {
    std::string out(1, '\'');
    out += printable(text);
    out += '\'';
    return out;
}

std::string describeFailure(const std::string& path, const char* what, int error) {
    return std::string(what) + " " + (path == "-" ? std::string("standard stream") : inQuotes(path)) + ": " +
           std::strerror(error);
}

}  // namespace quillane::cli
