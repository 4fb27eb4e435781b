/*
 * Digits come out lowest first, so they are buffered and appended backwards: 407 is held as 7, 0,
 * 4.
 */
#include "linux/terminal/append_number.h"

void AppendNumber(unsigned value, std::string *out) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0) {
        *out += digits[--count];
    }
}
