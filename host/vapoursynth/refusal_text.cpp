/*
 * Appends to a fixed 320-byte buffer and cuts what does not fit. text_ starts zeroed and
 * appendChar stops at 319 characters, so the zero after the text is never overwritten.
 */
#include "refusal_text.h"

namespace quillane {

RefusalText& RefusalText::appendChar(char c) {
    if (length_ + 1 < kCapacity) text_[length_++] = c;
    return *this;
}

RefusalText& RefusalText::append(const char* text) {
    while (*text != '\0') appendChar(*text++);
    return *this;
}

RefusalText& RefusalText::append(uint32_t number) {
    // Ten digits hold any uint32_t, 4294967295 included. Digits come out lowest first and are
    // written back reversed: 305 gives 5, 0, 3, then "305".
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (count > 0) appendChar(digits[--count]);
    return *this;
}

RefusalText& RefusalText::appendFormatted(const char* format, uint32_t first, uint32_t second) {
    const uint32_t numbers[2] = {first, second};
    int used = 0;
    for (const char* c = format; *c != '\0'; ++c) {
        // A %u after the second is copied as text, as is a % not followed by u.
        if (c[0] == '%' && c[1] == 'u' && used < 2) {
            append(numbers[used++]);
            ++c;
        } else {
            appendChar(*c);
        }
    }
    return *this;
}

}  // namespace quillane
