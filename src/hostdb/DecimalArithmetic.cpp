#include "DecimalArithmetic.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace hostdb {

namespace {

constexpr int kScale = 18;

// The value as mantissa × 10^exponent, the mantissa its 15 significant digits.
struct Decimal15
{
    int64_t mantissa = 0;
    int exponent = 0;
};

Decimal15 decimal15(double value)
{
    char text[40];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, 14).ptr;
    *end = '\0';
    // "-d.dddddddddddddde+XX"
    Decimal15 d;
    const char *p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.mantissa = d.mantissa * 10 + (*p - '0');
    d.exponent = (*p == 'e' ? std::atoi(p + 1) : 0) - 14;
    if (negative)
        d.mantissa = -d.mantissa;
    return d;
}

__int128 pow10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Divides rounding half away from zero.
__int128 dividedRounded(__int128 value, __int128 divisor)
{
    const __int128 half = divisor / 2;
    return value >= 0 ? (value + half) / divisor : -((-value + half) / divisor);
}

// The nearest double to value × 10^-scale.
double toDouble(__int128 value, int scale)
{
    std::string digits;
    const bool negative = value < 0;
    unsigned __int128 u = negative ? static_cast<unsigned __int128>(-value) : static_cast<unsigned __int128>(value);
    do {
        digits.insert(digits.begin(), char('0' + int(u % 10)));
        u /= 10;
    } while (u);
    const std::string text = (negative ? "-" : "") + digits + "e-" + std::to_string(scale);
    double out = 0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    return out;
}

} // namespace

double decimalRound(double value, int places)
{
    if (!std::isfinite(value) || value == 0)
        return value;
    const Decimal15 d = decimal15(value);
    // For 6168.905 at 2 places the mantissa is 616890500000000 and the exponent -11, so drop is 9;
    // 616890.5 rounds to 616891, which gives 6168.91.
    const int drop = -(d.exponent + places); // digits of the mantissa below the wanted place
    if (drop <= 0) // nothing below the place: the decimal itself
        return d.exponent >= 0 ? static_cast<double>(d.mantissa) * std::pow(10.0, d.exponent)
                               : toDouble(d.mantissa, -d.exponent);
    // The mantissa is below 10^15, so dropping this many digits leaves less than half a unit.
    if (drop > 16)
        return 0.0;
    const __int128 rounded = dividedRounded(d.mantissa, pow10(drop));
    if (places >= 0)
        return toDouble(rounded, places);
    return static_cast<double>(rounded) * std::pow(10.0, -places);
}

void DecimalSum::add(double value)
{
    ++m_terms;
    m_fractional = true;
    // A term below 1e19 scales to under 1e37, which fits in 128 bits. Infinities and NaN also go
    // to m_beyond, so they show up in value().
    if (!std::isfinite(value) || std::fabs(value) >= 1e19) {
        m_beyond += value;
        return;
    }
    if (value == 0)
        return;
    const Decimal15 d = decimal15(value);
    const int shift = d.exponent + kScale;
    // 0.1 has mantissa 10^14 and exponent -15, so shift is 3 and 10^17 units are added. Below 18
    // dropped digits the mantissa would vanish anyway.
    m_scaled += shift >= 0 ? d.mantissa * pow10(shift) : (-shift > 18 ? 0 : dividedRounded(d.mantissa, pow10(-shift)));
}

void DecimalSum::add(int64_t value)
{
    ++m_terms;
    m_scaled += static_cast<__int128>(value) * pow10(kScale);
}

bool DecimalSum::wholeFits() const
{
    const __int128 whole = m_scaled / pow10(kScale);
    return whole >= INT64_MIN && whole <= INT64_MAX;
}

int64_t DecimalSum::wholeValue() const
{
    return static_cast<int64_t>(m_scaled / pow10(kScale));
}

double DecimalSum::value() const
{
    return toDouble(m_scaled, kScale) + m_beyond;
}

} // namespace hostdb
