/*
 * Rewrites number and date patterns as spreadsheet cell formats; a number pattern is split at ';',
 * each section is rebuilt on its own, and the results are joined in the same order.
 */
#include "SpreadsheetFormat.h"

#include <QStringList>

namespace report {

namespace {

bool isPlaceholder(QChar c)
{
    return c == u'#' || c == u'0' || c == u',' || c == u'.';
}

QString quoted(const QString &literal)
{
    if (literal.isEmpty() || literal == u"-")
        return literal;
    QString escaped = literal;
    escaped.replace(u'"', QStringLiteral("\"\""));
    return u'"' + escaped + u'"';
}

// The first run of placeholders is the number, and the text on either side of it stays literal: in
// "R$ #,0.00" the leading "R$ " is quoted and the rest becomes #,##0.00.
QString numberSection(const QString &section)
{
    int first = 0;
    while (first < section.size() && !isPlaceholder(section[first]))
        ++first;
    int last = first;
    while (last < section.size() && isPlaceholder(section[last]))
        ++last;
    const QString digits = section.mid(first, last - first);
    // A section without a digit placeholder is literal as a whole; an empty one stays empty.
    if (!digits.contains(u'0') && !digits.contains(u'#'))
        return quoted(section);
    const int point = digits.indexOf(u'.');
    const QString integerPart = point < 0 ? digits : digits.left(point);
    const int decimals = point < 0 ? 0 : int(digits.size() - point - 1);
    QString out = integerPart.contains(u',') ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        out += u'.' + QString(decimals, u'0');
    return quoted(section.left(first)) + out + quoted(section.mid(last));
}

} // namespace

QString SpreadsheetFormat::numberFormat(const QString &pattern)
{
    if (pattern.isEmpty())
        return {};
    QStringList sections = pattern.split(u';');
    for (QString &section : sections)
        section = numberSection(section);
    return sections.join(u';');
}

QString SpreadsheetFormat::dateFormat(const QString &pattern)
{
    if (pattern.isEmpty())
        return QStringLiteral("dd/mm/yyyy");
    QString out;
    for (QChar c : pattern) {
        const QChar l = c.toLower();
        // Layouts write minutes as 'n', spreadsheets as an 'm' that follows the hours.
        // Lower-casing first lets 'N' match too.
        out += l == u'n' ? QChar(u'm') : l;
    }
    return out;
}

} // namespace report
