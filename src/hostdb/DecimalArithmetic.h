#pragma once

#include <cstdint>

namespace hostdb {

// The host's server computes in decimal; the stand-in stores binary doubles. Each double is read
// back as the decimal of its 15 significant digits (what a double holds for certain), so that
// 0.1 + 0.2 sums to 0.3 and 6168.905 is a half cent, not a hair below one, as on a decimal server.

// Rounds half away from zero at `places` decimals (a negative count rounds to tens, hundreds...),
// as the host's ROUND does; the nearest double to the rounded decimal.
double decimalRound(double value, int places);

// A sum in decimal, exact to 18 decimal places of its terms' 15-digit decimals. Whole numbers that
// are all whole sum as integers, as the server's SUM of integers does.
// All-zero memory is an empty sum (SQLite hands aggregates zeroed memory).
class DecimalSum
{
public:
    void add(double value);
    void add(int64_t value);
    bool empty() const { return m_terms == 0; }
    bool whole() const { return !m_fractional; }
    // False when a whole sum left the 64-bit range.
    bool wholeFits() const;
    int64_t wholeValue() const;
    double value() const;

private:
    __int128 m_scaled = 0; // units of 1e-18
    double m_beyond = 0;   // terms too large for the scaled sum (above 1e19), summed as doubles
    long long m_terms = 0;
    bool m_fractional = false;
};

} // namespace hostdb
