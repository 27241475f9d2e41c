/*
 * Supplies the outline in two steps: headerLabel reads a mark's label off the laid-out page, and
 * entries later copies the marks one to one, in their order, needing no page.
 */
#include "GroupOutline.h"

#include <algorithm>
#include <limits>

namespace report {

namespace {

constexpr qreal lineTolerance = 0.5;

} // namespace

QString GroupOutline::headerLabel(const DisplayPage &page, const GroupMark &mark)
{
    const BandRef header{BandRef::Kind::GroupHeader, mark.level};
    // The header's first line: the texts of that header band nearest below the mark.
    qreal firstLine = std::numeric_limits<qreal>::max();
    // A header of the same level may stand higher on the page for an earlier group, so texts above
    // the mark are skipped.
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

QVector<OutlineEntry> GroupOutline::entries(const QVector<GroupMark> &marks)
{
    QVector<OutlineEntry> out;
    out.reserve(marks.size());
    for (const GroupMark &mark : marks)
        out.append({mark.label, mark.level, mark.page, mark.topMm});
    return out;
}

} // namespace report
