#pragma once

namespace report {

// Rounds as a person rounds the number written out: halves away from zero on its shortest decimal
// form, not on the binary double. 448,09 / 4 is the double 112.02249999999999…, written 112,0225,
// and a person makes it 112,023; rounding the double itself gives 112,022.
class DecimalRound
{
public:
    // `decimals` < 0 leaves the value as it is; so does a value that is not finite.
    static double round(double value, int decimals);
};

} // namespace report
