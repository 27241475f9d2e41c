#include "lookup/ColumnSortText.h"

#include "lookup/SearchCase.h"
#include "lookup/SearchPredicate.h"

namespace lookup {

namespace {

// Lower case one character at a time, so that positions in it are positions in the original.
QString lowerKeepingPositions(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower)
        c = c.toLower();
    return lower;
}

// Characters `from` to `to`, both counted from 1 and included; empty when the range is empty.
QString characters(const QString &text, qsizetype from, qsizetype to)
{
    if (to < from)
        return {};
    return text.mid(from - 1, to - from + 1);
}

} // namespace

QString ColumnSortText::sorted(const QString &oldText, const QString &fieldName)
{
    const QString lower = lowerKeepingPositions(oldText);
    const qsizetype w = lower.indexOf(QLatin1String("where")) + 1; // 0 when absent
    const qsizetype o = lower.indexOf(QLatin1String("order by")) + 1;
    // The last character kept of a trailing part: the closing line break is left out.
    const qsizetype lastKept = oldText.endsWith(QLatin1Char('\n')) ? oldText.size() - 1 : oldText.size();

    QString head = oldText;
    QString wherePart;
    QString orderPart;
    if (w > 0 && o == 0) {
        wherePart = characters(oldText, w + 6, lastKept);
        head = characters(oldText, 1, w - 1);
    } else if (o > 0 && w == 0) {
        orderPart = characters(oldText, o + 9, lastKept);
        head = characters(oldText, 1, o - 1);
    } else if (w > 0 && o > 0) {
        wherePart = characters(oldText, w + 6, o - 1);
        orderPart = characters(oldText, o + 9, lastKept);
        head = characters(oldText, 1, w - 1);
    }

    QString text = head;
    if (!wherePart.isEmpty())
        text += QStringLiteral(" where ") + trimControls(wherePart);
    const QString quoted = quotedName(fieldName);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direction = oldText.contains(QStringLiteral(" order by ") + quoted + ascending)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    if (orderPart != quoted)
        text += QStringLiteral(" order by ") + quoted + direction;
    return text;
}

} // namespace lookup
