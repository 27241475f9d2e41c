#include "GroupOutline.h"

#include <algorithm>
#include <limits>

namespace report {

namespace {

constexpr qreal lineTolerance = 0.5;

QString headerLabel(const DisplayPage &page, const GroupMark &mark)
{
    const BandRef header{BandRef::Kind::GroupHeader, mark.level};
    // The header's first line: the texts of that header band nearest below the mark.
    qreal firstLine = std::numeric_limits<qreal>::max();
    for (const DisplayText &t : page.texts)
        if (t.band == header && t.rectMm.top() >= mark.topMm - lineTolerance)
            firstLine = std::min(firstLine, t.rectMm.top());
    QVector<const DisplayText *> line;
    for (const DisplayText &t : page.texts)
        if (t.band == header && std::abs(t.rectMm.top() - firstLine) <= lineTolerance && !t.text.isEmpty())
            line.append(&t);
    std::stable_sort(line.begin(), line.end(),
                     [](const DisplayText *a, const DisplayText *b) { return a->rectMm.left() < b->rectMm.left(); });
    QStringList parts;
    for (const DisplayText *t : line)
        parts.append(t->text);
    return parts.join(u' ');
}

} // namespace

QVector<OutlineEntry> GroupOutline::entries(const PageDisplayList &pages)
{
    QVector<OutlineEntry> out;
    out.reserve(pages.groupMarks.size());
    for (const GroupMark &mark : pages.groupMarks) {
        if (mark.page < 0 || mark.page >= pages.pages.size())
            continue;
        out.append({headerLabel(pages.pages[mark.page], mark), mark.level, mark.page});
    }
    return out;
}

} // namespace report
