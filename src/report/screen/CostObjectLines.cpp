#include "CostObjectLines.h"

namespace report {

bool isBlankLine(const QString &line)
{
    for (const QChar c : line)
        if (c.unicode() > u' ')
            return false;
    return true;
}

QStringList costObjectLines(const QString &listText)
{
    QStringList lines;
    for (const QString &line : listText.split(u'\n')) {
        QString typed = line;
        // A pasted list may carry Windows line ends; the carriage return was never typed.
        if (typed.endsWith(u'\r'))
            typed.chop(1);
        if (!isBlankLine(typed))
            lines << typed;
    }
    return lines;
}

} // namespace report
