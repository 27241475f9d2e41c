#include "ReportWalk.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace report {

namespace {

// Items of one printed line share their top; allow for decimals of a millimetre.
constexpr qreal lineTolerance = 0.5;

bool isCaption(const LayoutItem &item)
{
    return item.kind == LayoutItem::Kind::Text || item.kind == LayoutItem::Kind::Slot;
}

// The items of `band` that make its label: captions (and fields, when `withFields`) on its first line.
LayoutBand labelBand(const LayoutBand &band, bool withFields)
{
    LayoutBand out;
    qreal top = std::numeric_limits<qreal>::max();
    for (const LayoutItem &item : band.items)
        if (isCaption(item) || (withFields && item.kind == LayoutItem::Kind::Field))
            top = std::min(top, item.box.top());
    for (const LayoutItem &item : band.items)
        if ((isCaption(item) || (withFields && item.kind == LayoutItem::Kind::Field))
            && item.box.top() <= top + lineTolerance)
            out.items.append(item);
    return out;
}

qreal horizontalOverlap(const QRectF &a, const QRectF &b)
{
    const qreal common = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const qreal span = std::max(a.right(), b.right()) - std::min(a.left(), b.left());
    return common > 0 && span > 0 ? common / span : 0;
}

QString joinedByLeft(QVector<DisplayText> texts)
{
    std::stable_sort(texts.begin(), texts.end(),
                     [](const DisplayText &a, const DisplayText &b) { return a.rectMm.left() < b.rectMm.left(); });
    QStringList parts;
    // Captions may carry a leading space that the page never shows (" <Todas>").
    for (const DisplayText &t : texts)
        if (const QString text = t.text.trimmed(); !text.isEmpty())
            parts.append(text);
    return parts.join(u' ');
}

// The value of a filter line: its slots and fields, with the fixed words between them ("a" between
// the two dates). A fixed text at either end belongs to no caption: the report code printed on the
// same line as "Materiais:" is not part of what the materials are.
QString lineValue(QVector<DisplayText> texts, const QSet<QString> &fixedSources)
{
    std::stable_sort(texts.begin(), texts.end(),
                     [](const DisplayText &a, const DisplayText &b) { return a.rectMm.left() < b.rectMm.left(); });
    const auto fixed = [&](const DisplayText &t) { return fixedSources.contains(t.source); };
    while (!texts.isEmpty() && fixed(texts.first()))
        texts.removeFirst();
    while (!texts.isEmpty() && fixed(texts.last()))
        texts.removeLast();
    return joinedByLeft(texts);
}

} // namespace

ReportWalk::ReportWalk(const Layout &layout, const RowSource &rows, ReportContext &context)
    : m_layout(layout),
      m_rows(rows),
      m_context(context),
      m_breaks(layout, rows),
      m_totals(layout, rows),
      m_placer(layout, rows, context, m_totals)
{
    // Cells carry the whole text; only a page cuts.
    m_placer.setWholeTexts(true);
    // Built once: the placer remembers items by address.
    for (const LayoutItem &item : layout.pageHeader.items) {
        if (isCaption(item) || item.kind == LayoutItem::Kind::Field)
            m_captionBand.items.append(item);
        if (item.kind == LayoutItem::Kind::Text)
            m_fixedSources.insert(item.name);
    }
    for (const LayoutGroup &g : layout.groups) {
        m_headerLabels.append(labelBand(g.header, true));
        m_footerLabels.append(labelBand(g.footer, false));
    }
    m_summaryLabel = labelBand(layout.summary, false);
}

QVector<ExportColumn> ReportWalk::columns() const
{
    QVector<const LayoutBand *> headingBands{&m_layout.pageHeader};
    for (const LayoutGroup &g : m_layout.groups)
        headingBands.append(&g.header);

    QVector<ExportColumn> out;
    const auto isColumn = [](const LayoutItem &item) {
        return item.kind == LayoutItem::Kind::Field || item.kind == LayoutItem::Kind::Change;
    };
    for (const LayoutItem &field : m_layout.detail.items) {
        if (!isColumn(field))
            continue;
        ExportColumn column;
        column.field = field.name;
        column.against = field.against;
        // A change is computed in the sheet, not read from the rows.
        column.source = field.kind == LayoutItem::Kind::Change ? -1 : m_rows.columnIndex(field.name);
        column.format = field.format;
        column.alignment = field.alignment;
        column.widthMm = field.box.width();
        // The heading is the caption printed over the field: the one that spans most nearly the
        // same width. Captions ending in ':' introduce a value and head no column.
        qreal best = 0.5;
        for (const LayoutBand *band : headingBands) {
            for (const LayoutItem &item : band->items) {
                if (!isCaption(item))
                    continue;
                const QString text = m_context.captions.value(item.name, item.text);
                if (text.endsWith(u':'))
                    continue;
                const qreal overlap = horizontalOverlap(item.box, field.box);
                if (overlap > best) {
                    best = overlap;
                    column.heading = item.kind == LayoutItem::Kind::Slot ? text : item.text;
                }
            }
        }
        out.append(column);
    }
    // Left to right as printed, whatever order the layout lists its fields in.
    QVector<qreal> lefts;
    for (const LayoutItem &field : m_layout.detail.items)
        if (isColumn(field))
            lefts.append(field.box.left());
    QVector<int> order(out.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return lefts[a] < lefts[b]; });
    QVector<ExportColumn> sorted;
    for (int i : order)
        sorted.append(out[i]);
    return sorted;
}

QVector<QPair<QString, QString>> ReportWalk::captionLines(int row)
{
    DisplayPage scratch;
    scratch.number = 1;
    m_placer.place(m_captionBand, {BandRef::Kind::PageHeader, -1}, 0, row, m_totals.reportLevel(), scratch);

    QVector<DisplayText> texts = scratch.texts;
    std::stable_sort(texts.begin(), texts.end(),
                     [](const DisplayText &a, const DisplayText &b) { return a.rectMm.top() < b.rectMm.top(); });
    QVector<QPair<QString, QString>> lines;
    for (int first = 0; first < texts.size();) {
        int end = first;
        while (end < texts.size() && texts[end].rectMm.top() <= texts[first].rectMm.top() + lineTolerance)
            ++end;
        QVector<DisplayText> line(texts.begin() + first, texts.begin() + end);
        first = end;
        const auto caption = std::find_if(line.begin(), line.end(),
                                          [](const DisplayText &t) { return t.text.endsWith(u':'); });
        if (caption == line.end())
            continue; // the title, the column headings: not a filter line
        const QString name = caption->text;
        line.erase(caption);
        lines.append({name, lineValue(line, m_fixedSources)});
    }
    return lines;
}

ReportWalkHead ReportWalk::head()
{
    // Group header steps may set the captions that head columns.
    if (m_context.beforeGroupHeader)
        for (int level = 0; level < m_layout.groups.size(); ++level)
            m_context.beforeGroupHeader(level);
    ReportWalkHead head;
    head.title = m_layout.name;
    for (const LayoutItem &item : m_layout.pageHeader.items)
        if (item.kind == LayoutItem::Kind::Text && item.name == u"title")
            head.title = item.text;
    head.captions = captionLines(m_rows.rowCount() > 0 ? 0 : -1);
    m_columns = columns();
    head.columns = m_columns;
    head.groupCount = int(m_layout.groups.size());
    return head;
}

QString ReportWalk::bandLabel(const LayoutBand &band, BandRef ref, int row, int totalsLevel)
{
    DisplayPage scratch;
    scratch.number = 1;
    m_placer.place(band, ref, 0, row, totalsLevel, scratch);
    return joinedByLeft(scratch.texts);
}

ColumnTotals ReportWalk::totals(const LayoutBand &band, int level) const
{
    ColumnTotals out(m_columns.size());
    for (const LayoutItem &item : band.items) {
        if (item.kind != LayoutItem::Kind::Total)
            continue;
        for (int c = 0; c < m_columns.size(); ++c)
            if (m_columns[c].field.compare(item.name, Qt::CaseInsensitive) == 0)
                out[c] = m_totals.sum(level, item.name);
    }
    return out;
}

bool ReportWalk::run(ReportWalkVisitor &visitor, const PageProgress &progress)
{
    visitor.begin(head());

    const int rowCount = m_rows.rowCount();
    const int groupCount = int(m_layout.groups.size());
    QStringList openLabels(groupCount);
    const auto footer = [&](int level, int row) {
        QString label = bandLabel(m_footerLabels.at(level), {BandRef::Kind::GroupFooter, level}, row, level);
        if (label.isEmpty())
            label = QStringLiteral("Total %1").arg(openLabels[level]).trimmed();
        visitor.groupFooter(level, label, totals(m_layout.groups[level].footer, level));
    };

    for (int row = 0; row < rowCount; ++row) {
        const int breakLevel = m_breaks.firstBreakLevel(row);
        if (row > 0)
            for (int level = groupCount - 1; level >= breakLevel; --level)
                footer(level, row - 1);
        for (int level = breakLevel; level < groupCount; ++level) {
            m_totals.reset(level);
            if (m_context.beforeGroupHeader)
                m_context.beforeGroupHeader(level);
            openLabels[level] = bandLabel(m_headerLabels.at(level), {BandRef::Kind::GroupHeader, level}, row, level);
            visitor.groupHeader(level, openLabels[level]);
        }
        m_totals.add(row);
        visitor.detail(m_rows, row);
        if (progress && (row + 1) % progressStep == 0 && !progress(row + 1))
            return false;
    }
    // As on the pages, a report without rows totals nothing.
    if (rowCount > 0) {
        for (int level = groupCount - 1; level >= 0; --level)
            footer(level, rowCount - 1);
        QString label = bandLabel(m_summaryLabel, {BandRef::Kind::Summary, -1}, rowCount - 1, m_totals.reportLevel());
        visitor.summary(label.isEmpty() ? QStringLiteral("Total") : label,
                        totals(m_layout.summary, m_totals.reportLevel()));
    }
    return !progress || progress(rowCount);
}

} // namespace report
