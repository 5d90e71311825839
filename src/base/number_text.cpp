/*
 * Builds the whole number in a local buffer, then copies as much as fits.
 */
#include "base/number_text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

size_t numberText(int value, char* out, size_t size, int width)
{
    if (size == 0)
        return 0;
    char digits[16];
    // The magnitude as unsigned: -INT_MIN does not fit an int.
    const bool negative = value < 0;
    const unsigned magnitude = negative ? 0u - unsigned(value) : unsigned(value);
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, magnitude);
    const size_t digitCount = size_t(written.ptr - digits);
    const size_t signCount = negative ? 1 : 0;
    // -5 at width 3 has one sign and one digit, so one zero gives "-05".
    const size_t zeros = size_t(std::max(0, width - int(signCount + digitCount)));
    char full[48];
    size_t length = 0;
    if (negative)
        full[length++] = '-';
    // At most 31 zeros are written, so with a sign and ten digits the text stays within the 48
    // bytes, whatever the width.
    std::memset(full + length, '0', std::min(zeros, sizeof full - 17));
    length += std::min(zeros, sizeof full - 17);
    std::memcpy(full + length, digits, digitCount);
    length += digitCount;
    const size_t kept = std::min(length, size - 1);
    std::memcpy(out, full, kept);
    out[kept] = '\0';
    return kept;
}
