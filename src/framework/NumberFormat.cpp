/*
 * Converts between numbers and text by the default QLocale. Parsing keeps digits and the first
 * decimal separator and skips other characters, so group separators do no harm. Both formatting
 * methods share one helper and differ only in grouping.
 */
#include "framework/NumberFormat.h"

#include <QLocale>

QChar NumberFormat::decimalSeparator()
{
    const QString separator = QLocale().decimalPoint();
    return separator.isEmpty() ? QChar('.') : separator.at(0);
}

double NumberFormat::TextToValue(const QString &text)
{
    const QChar separator = decimalSeparator();
    // The leading zero makes empty text read as 0 and, with a comma as separator, ",5" as 0.5.
    QString accumulator = QStringLiteral("0");
    bool hasSeparator = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            accumulator += c;
        } else if (c == separator && !hasSeparator) {
            accumulator += QLatin1Char('.'); // converted below in the C locale
            hasSeparator = true;
        }
    }
    double value = accumulator.toDouble();
    // Only a minus in first position counts; a lone "-" stays plain 0, not negative zero.
    if (accumulator != QLatin1String("0") && text.startsWith(QLatin1Char('-')))
        value = -value;
    return value;
}

QString NumberFormat::FormatFixed(double value, int decimals)
{
    return format(value, decimals, false);
}

QString NumberFormat::FormatNumber(double value, int decimals)
{
    return format(value, decimals, true);
}

QString NumberFormat::format(double value, int decimals, bool groupSeparators)
{
    QLocale locale;
    QLocale::NumberOptions options = locale.numberOptions();
    // The flag means omit, hence the inversion; only this local copy of the locale changes.
    options.setFlag(QLocale::OmitGroupSeparator, !groupSeparators);
    locale.setNumberOptions(options);
    QString text = locale.toString(value, 'f', decimals);
    // A value that rounds to zero is written without a sign ("-0,001" with 2 decimals is "0,00").
    const QString minus = locale.negativeSign();
    if (text.startsWith(minus)) {
        bool allZero = true;
        for (const QChar c : text)
            if (c.isDigit() && c != QLatin1Char('0'))
                allZero = false;
        if (allZero)
            text.remove(0, minus.size());
    }
    return text;
}
