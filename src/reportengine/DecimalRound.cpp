#include "DecimalRound.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace report {

double DecimalRound::round(double value, int decimals)
{
    if (decimals < 0 || !std::isfinite(value) || value == 0)
        return value;
    // The shortest digits that read back as this double, "1.120225e+02": what the number is in decimal.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::scientific);
    std::string text(buffer, written.ptr);
    const std::size_t e = text.find('e');
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string digits = text.substr(0, e);
    if (digits.size() > 1)
        digits.erase(1, 1); // the point
    // digits[i] weighs 10^(exponent - i); keep those down to 10^-decimals.
    const long keep = long(exponent) + decimals + 1;
    if (keep >= long(digits.size()))
        return value; // no more decimals than asked for
    // Fewer than none kept: the rounding digit is a leading zero, and the value rounds to 0.
    long long kept = 0;
    if (keep >= 0) {
        for (long i = 0; i < keep; ++i)
            kept = kept * 10 + (digits[std::size_t(i)] - '0');
        if (digits[std::size_t(keep)] >= '5')
            ++kept;
    }
    // Read back through text, so the result is the double nearest the rounded decimal.
    const std::string rounded = std::to_string(kept) + "e" + std::to_string(-decimals);
    const double magnitude = std::strtod(rounded.c_str(), nullptr);
    return value < 0 ? -magnitude : magnitude;
}

} // namespace report
