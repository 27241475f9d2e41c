/*
 * Turns a value into text by a pattern and a locale. format() picks the path by type: null gives
 * an empty text, dates go to formatDateTime(), numbers to formatNumber() or, when the pattern is
 * empty or meant for dates, to plainNumber(), and other values print as their own text. A number
 * pattern has sections split by semicolons, for positive, negative and zero values. The decimal,
 * group and date separators printed come from the locale, not from the pattern.
 */
#include "DisplayFormat.h"

#include "DecimalRound.h"

#include <QStringList>

#include <algorithm>

#include <cmath>

namespace report {

namespace {

// One section of a number pattern: literal text around a digit placeholder run.
struct NumberSection
{
    QString prefix;
    QString suffix;
    bool grouping = false;
    bool hasDigits = false; // a section of literal text only prints just that text
    int decimals = 0;
};

// Takes the first run of placeholder characters as the number and everything around it as literal
// text: "R$ #,##0.00" gives the prefix "R$ ", grouping on and 2 decimals.
NumberSection parseSection(const QString &section)
{
    NumberSection s;
    const auto isPlaceholder = [](QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; };
    int first = 0;
    while (first < section.size() && !isPlaceholder(section[first]))
        ++first;
    int last = first;
    while (last < section.size() && isPlaceholder(section[last]))
        ++last;
    s.prefix = section.left(first);
    s.suffix = section.mid(last);
    const QString digits = section.mid(first, last - first);
    const int point = digits.indexOf(u'.');
    const QString integerPart = point < 0 ? digits : digits.left(point);
    s.grouping = integerPart.contains(u',');
    s.hasDigits = digits.contains(u'0') || digits.contains(u'#');
    s.decimals = point < 0 ? 0 : int(digits.size() - point - 1);
    return s;
}

QString plainNumber(const db::Variant &value, const QLocale &locale)
{
    if (value.isInteger())
        return QString::number(value.toInt64());
    const double v = value.toDouble();
    // Whole doubles print without a decimal part; the bound of 1e15 keeps the cast well inside the
    // range of qint64.
    if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 1e15)
        return QString::number(qint64(v));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3 with the locale's
    // decimal mark, not as 0.30000000000000004.
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(v, 'g', 15);
}

// Skips letters, quotes and spaces, so "dd.MM.yyyy" gives the point.
QChar separatorIn(const QString &localeFormat, QChar fallback)
{
    for (QChar c : localeFormat)
        if (!c.isLetter() && c != u'\'' && !c.isSpace())
            return c;
    return fallback;
}

} // namespace

bool DisplayFormat::isDatePattern(const QString &pattern)
{
    // Month and second letters do not count by themselves, so "0.0 m" remains a number pattern.
    for (QChar c : pattern) {
        const QChar l = c.toLower();
        if (l == u'd' || l == u'y' || l == u'h' || l == u'n')
            return true;
    }
    return false;
}

QString DisplayFormat::format(const db::Variant &value, const QString &pattern, const QLocale &locale)
{
    if (value.isNull())
        return {};
    if (value.type() == db::Variant::Type::Date) {
        return formatDateTime(value.toNaiveDateTime(), pattern.isEmpty() ? QStringLiteral("dd/mm/yyyy") : pattern,
                              locale);
    }
    if (value.isNumber()) {
        if (pattern.isEmpty() || isDatePattern(pattern))
            return plainNumber(value, locale);
        return formatNumber(value.toDouble(), pattern, locale);
    }
    return value.toString();
}

QString DisplayFormat::formatNumber(double value, const QString &pattern, const QLocale &locale)
{
    const QStringList sections = pattern.split(u';');
    const NumberSection positive = parseSection(sections.value(0));
    // The positive section's decimals govern the rounding and the zero test, both done before a
    // section is chosen; the chosen section's own decimals set how many are printed.
    const int decimals = positive.decimals;
    // Rounded once, on the decimal value, so the digits printed are the ones a person would write.
    value = DecimalRound::round(value, decimals);

    // A value that rounds to zero prints as zero: a net total of -0.001 must not read "-0,00".
    const QString rounded = QString::number(std::abs(value), 'f', decimals);
    const bool isZero = std::all_of(rounded.begin(), rounded.end(),
                                    [](QChar c) { return c == u'0' || c == u'.'; });

    NumberSection chosen = positive;
    QString sign;
    if (isZero) {
        if (sections.size() > 2)
            chosen = parseSection(sections[2]);
    } else if (value < 0) {
        // A negative section has to carry its own mark, since only the absolute value is printed:
        // "0.00;(0.00)" shows -7.5 in brackets without a sign. With no such section the sign goes
        // ahead of the prefix, as in "-R$ 7,00".
        if (sections.size() > 1)
            chosen = parseSection(sections[1]);
        else
            sign = QStringLiteral("-");
    }

    // An empty section ends here as an empty text, so "0.00;-0.00;" leaves zeros blank.
    if (!chosen.hasDigits)
        return chosen.prefix + chosen.suffix;
    QLocale numbers = locale;
    numbers.setNumberOptions(chosen.grouping ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    const QString digits = numbers.toString(isZero ? 0.0 : std::abs(value), 'f', chosen.decimals);
    return sign + chosen.prefix + digits + chosen.suffix;
}

QString DisplayFormat::formatDateTime(const QDateTime &value, const QString &pattern, const QLocale &locale)
{
    if (!value.isValid())
        return {};
    const QChar dateSeparator = separatorIn(locale.dateFormat(QLocale::ShortFormat), u'/');
    const QChar timeSeparator = separatorIn(locale.timeFormat(QLocale::ShortFormat), u':');
    const QDate date = value.date();
    const QTime time = value.time();

    QString out;
    int i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i].toLower();
        int run = 1;
        // A run of the same letter, in either case, forms one field. Here m is the month and n the
        // minute, so "hh:mm" would print the month after the hour. For 5 March 2024, "d/mm/yy"
        // gives 5, 03 and 24, joined by the locale's date separator.
        while (i + run < pattern.size() && pattern[i + run].toLower() == c)
            ++run;
        const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
        if (c == u'd')
            out += run >= 2 ? two(date.day()) : QString::number(date.day());
        else if (c == u'm')
            out += run >= 2 ? two(date.month()) : QString::number(date.month());
        else if (c == u'y')
            out += run >= 3 ? QString::number(date.year()) : two(date.year() % 100);
        else if (c == u'h')
            out += run >= 2 ? two(time.hour()) : QString::number(time.hour());
        else if (c == u'n')
            out += run >= 2 ? two(time.minute()) : QString::number(time.minute());
        else if (c == u's')
            out += run >= 2 ? two(time.second()) : QString::number(time.second());
        else if (c == u'/')
            out += QString(run, dateSeparator);
        else if (c == u':')
            out += QString(run, timeSeparator);
        else
            out += pattern.mid(i, run);
        i += run;
    }
    return out;
}

} // namespace report
