#pragma once

#include "fixed_width.h"

namespace quillane {

// A refusal composed in place: the plugin has no C++ library to build
// strings with, and a refusal is one short line. Text past the end is cut.
class RefusalText {
public:
    static constexpr size_t kCapacity = 320;

    RefusalText& append(const char* text);
    RefusalText& append(uint32_t number);
    // The format with each "%u" replaced by the next number, in order.
    RefusalText& appendFormatted(const char* format, uint32_t first, uint32_t second);

    const char* text() const { return text_; }

private:
    RefusalText& appendChar(char c);

    char text_[kCapacity] = {};
    size_t length_ = 0;
};

}  // namespace quillane
