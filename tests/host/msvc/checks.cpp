/*
 * Formats one check's verdict line, says it, and counts it as passed or failed.
 */
#include "checks.h"

#include "system.h"

bool Checks::check(bool ok, const char* fmt, ...) {
    char text[900];
    va_list args;
    va_start(args, fmt);
    const int length = _vsnprintf(text, sizeof text - 1, fmt, args);
    va_end(args);
    // A negative length means the text was truncated, so the buffer's last byte becomes the
    // terminator.
    text[length < 0 ? sizeof text - 1 : static_cast<size_t>(length)] = '\0';
    standin::say("%s %s", ok ? "ok" : "FAIL", text);
    ++(ok ? passed_ : failed_);
    return ok;
}
