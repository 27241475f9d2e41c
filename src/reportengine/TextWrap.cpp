/*
 * Wraps in two steps: line breaks split the text into paragraphs, then each paragraph is filled
 * greedily, word by word, relying on the caller's measure alone.
 */
#include "TextWrap.h"

namespace report {

namespace {

// The longest prefix of `word` (at least one character) that fits the width.
qsizetype fittingPrefix(QStringView word, qreal width, const std::function<qreal(QStringView)> &widthOf)
{
    // Starting at one character, even if that is too wide, makes each cut shorten the word, so the
    // loop in wrapParagraph moves on.
    qsizetype n = 1;
    while (n < word.size() && widthOf(word.left(n + 1)) <= width)
        ++n;
    return n;
}

void wrapParagraph(QStringView paragraph, qreal width, const std::function<qreal(QStringView)> &widthOf,
                   QStringList &lines)
{
    QString line;
    for (QStringView word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word.toString() : line + u' ' + word.toString();
        if (widthOf(candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        line.clear();
        // A word wider than the line is cut where the line ends.
        while (widthOf(word) > width) {
            const qsizetype n = fittingPrefix(word, width, widthOf);
            lines << word.left(n).toString();
            word = word.mid(n);
        }
        // The last piece stays open for the next word. At one unit per character and width 4, "ab
        // cdefghij" gives "ab", "cdef", "ghij".
        line = word.toString();
    }
    lines << line;
}

} // namespace

QStringList wrapText(const QString &text, qreal width, const std::function<qreal(QStringView)> &widthOf)
{
    QStringList lines;
    QString normalized = text;
    // The pairs go first, or each would turn into two breaks and add an empty line.
    normalized.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n').replace(u'\t', u' ');
    for (QStringView paragraph : QStringView(normalized).split(u'\n'))
        wrapParagraph(paragraph, width, widthOf, lines);
    return lines;
}

} // namespace report
