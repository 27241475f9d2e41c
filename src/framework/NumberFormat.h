#pragma once

#include <QString>

// Reading and writing the numbers of the numeric edit with the separators of the locale in force
// (QLocale's default), which the library never changes.
class NumberFormat
{
public:
    // Reads any text as a number: keeps the digits and the first decimal separator, drops everything
    // else, and negates when the text starts with "-". Never fails.
    static double TextToValue(const QString &text);
    // Rounded to `decimals` places, without thousands separators ("1234,50", "-7").
    static QString FormatFixed(double value, int decimals);
    // Rounded to `decimals` places, with thousands separators ("1.234,50", "12.345").
    static QString FormatNumber(double value, int decimals);

    static QChar decimalSeparator();

private:
    static QString format(double value, int decimals, bool groupSeparators);
};
