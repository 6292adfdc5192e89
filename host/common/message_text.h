#pragma once

#include "fixed_width.h"

namespace quillane {

// A short text built on the stack, without a C library (the Windows modules
// have none): a refusal or a name to look up is one short line. Text beyond
// the capacity is dropped.
class MessageText {
public:
    static constexpr size_t kCapacity = 320;

    MessageText& add(const char* text) {
        while (*text != '\0') put(*text++);
        return *this;
    }
    MessageText& addUnsigned(uint32_t value) {
        char digits[10];
        size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count != 0) put(digits[--count]);
        return *this;
    }
    MessageText& addHex(uint32_t value) {
        add("0x");
        for (int shift = 28; shift >= 0; shift -= 4) put("0123456789ABCDEF"[value >> shift & 15u]);
        return *this;
    }
    // `format` with each %u replaced by the next of `values`.
    MessageText& addFormatted(const char* format, const uint32_t* values, size_t count) {
        size_t next = 0;
        for (; *format != '\0'; ++format) {
            if (format[0] == '%' && format[1] == 'u' && next < count) {
                addUnsigned(values[next++]);
                ++format;
            } else {
                put(*format);
            }
        }
        return *this;
    }

    const char* text() const { return text_; }
    size_t length() const { return length_; }

private:
    void put(char c) {
        if (length_ + 1 < kCapacity) {
            text_[length_++] = c;
            text_[length_] = '\0';
        }
    }

    char text_[kCapacity] = {};
    size_t length_ = 0;
};

}  // namespace quillane
