/*
 * Resolves each item of a band to text, a picture or a line and appends it to a page in
 * millimetres from the page edge. height and place split word-wrapped fields through the same
 * wrappedLines, so for the same row the measured height matches the lines drawn. Totals are read
 * from the accumulator at the moment of placing, so it must still hold the sums of the requested
 * level. Column lookups and free room are cached per item and reused for every row.
 */
#include "BandPlacer.h"

#include "CaptionFit.h"
#include "ChangeText.h"
#include "DisplayFormat.h"
#include "NumberFit.h"
#include "TextWrap.h"

#include <algorithm>

namespace report {

namespace {

const QString printTimeFormat = QStringLiteral("dd/mm/yyyy hh:nn");

} // namespace

// Only references are kept, so all four arguments must outlive the placer.
BandPlacer::BandPlacer(const Layout &layout, const RowSource &rows, const ReportContext &context,
                       const TotalAccumulator &totals)
    : m_layout(layout), m_rows(rows), m_context(context), m_totals(totals)
{
}

int BandPlacer::columnOf(const LayoutItem &item)
{
    // The key is the item's address, so the layout's items must not move while the placer is in
    // use. A missing column is remembered too, as a negative index.
    auto it = m_columns.constFind(&item);
    if (it == m_columns.constEnd())
        it = m_columns.insert(&item, m_rows.columnIndex(item.name));
    return *it;
}

QPair<qreal, qreal> BandPlacer::roomBeside(const LayoutBand &band, const LayoutItem &item)
{
    // The room depends on the layout alone, not on the row, so one computation serves every
    // printing of the band.
    auto it = m_room.constFind(&item);
    if (it != m_room.constEnd())
        return *it;
    // A little air stays between a grown number and its neighbour.
    constexpr qreal gap = 0.3;
    const QRectF box = item.box;
    qreal left = 0;
    qreal right = m_layout.printableWidth();
    for (const LayoutItem &other : band.items) {
        const QRectF o = other.box;
        // Items that merely touch this box's top or bottom edge are on another line and do not
        // limit it.
        if (&other == &item || other.kind == LayoutItem::Kind::Rule || o.bottom() <= box.top() || o.top() >= box.bottom())
            continue;
        // With a box from 50 to 70 and a neighbour ending at 40, left becomes 40.3 and the room on
        // that side 9.7. A neighbour overlapping the box horizontally limits neither side.
        if (o.right() <= box.left())
            left = std::max(left, o.right() + gap);
        else if (o.left() >= box.right())
            right = std::min(right, o.left() - gap);
    }
    // A neighbour closer than the gap would give negative room, which counts as none.
    return *m_room.insert(&item, {std::max(0.0, box.left() - left), std::max(0.0, right - box.right())});
}

QString BandPlacer::fieldText(const LayoutItem &item, int row)
{
    // A value fixed for the whole report (the period the run asked for) stands whether or not the
    // rows echo it: a report without rows prints it too.
    if (!m_context.fixedFields.isEmpty())
        if (const auto fixed = m_context.fixedFields.constFind(item.name); fixed != m_context.fixedFields.constEnd())
            return DisplayFormat::format(*fixed, item.format, m_locale);
    const int column = columnOf(item);
    if (column >= 0)
        return row >= 0 ? DisplayFormat::format(m_rows.value(row, column), item.format, m_locale) : QString();
    return DisplayFormat::format(m_context.fixedFields.value(item.name), item.format, m_locale);
}

QString BandPlacer::changeText(const LayoutItem &item, BandRef ref, int row, int totalsLevel)
{
    // A detail line measures its own row; footers and the summary their totals.
    if (ref.kind != BandRef::Kind::Detail)
        return ChangeText::percent(m_totals.sum(totalsLevel, item.name), m_totals.sum(totalsLevel, item.against),
                                   m_locale);
    const int column = columnOf(item);
    // The compared column needs a cache of its own, because m_columns already holds the item's
    // main column under the same key.
    auto against = m_againstColumns.constFind(&item);
    if (against == m_againstColumns.constEnd())
        against = m_againstColumns.insert(&item, m_rows.columnIndex(item.against));
    if (row < 0 || column < 0 || *against < 0)
        return QString();
    const db::Variant now = m_rows.value(row, column), before = m_rows.value(row, *against);
    // A null on either side is compared as zero, while a missing column or row above leaves the
    // text empty.
    return ChangeText::percent(now.isNull() ? 0.0 : now.toDouble(), before.isNull() ? 0.0 : before.toDouble(), m_locale);
}

QStringList BandPlacer::wrappedLines(const LayoutItem &item, int row)
{
    return wrapText(fieldText(item, row), item.box.width(),
                    [&](QStringView piece) { return m_measure.widthMm(piece, item.font); });
}

qreal BandPlacer::height(const LayoutBand &band, int row)
{
    qreal h = band.height;
    for (const LayoutItem &item : band.items) {
        if (!item.wordWrap)
            continue;
        // The space designed below the box is kept under the last line: in a band 6 high, a box
        // from 1 to 5 with three lines ends at 13, and the band becomes 14 high.
        const qreal itemBottom = item.box.top() + wrappedLines(item, row).size() * item.box.height();
        h = std::max(h, itemBottom + (band.height - item.box.bottom()));
    }
    return h;
}

void BandPlacer::place(const LayoutBand &band, BandRef ref, qreal topMm, int row, int totalsLevel,
                       DisplayPage &page)
{
    // Item boxes are relative to the left margin and the band's top.
    const QPointF origin(m_layout.marginMm, topMm);
    for (const LayoutItem &item : band.items) {
        const QRectF rect = item.box.translated(origin);
        QString text;
        switch (item.kind) {
        case LayoutItem::Kind::Rule:
            // A rule is drawn along the top edge of its box; the box's height plays no part.
            page.lines.append({QLineF(rect.topLeft(), rect.topRight()), 0.75, ref});
            continue;
        case LayoutItem::Kind::Image: {
            const QImage image = m_context.images.value(item.name);
            if (!image.isNull())
                page.images.append({rect, image, item.name, ref});
            continue;
        }
        case LayoutItem::Kind::Text:
            text = item.text;
            break;
        case LayoutItem::Kind::Slot:
            text = m_context.captions.value(item.name, item.text);
            // A caption may run past its own box, up to the right edge of the printable width,
            // before it is shortened.
            if (!m_wholeTexts)
                text = CaptionFit::fit(text, m_layout.printableWidth() - item.box.left(), item.font,
                                       item.listSeparator, m_measure);
            break;
        case LayoutItem::Kind::Field:
            if (item.wordWrap) {
                const QStringList lines = wrappedLines(item, row);
                // Each line sits one box height below the previous one. A blank line adds no text
                // but still takes its place, as it does in height.
                for (int i = 0; i < lines.size(); ++i)
                    if (!lines[i].isEmpty())
                        page.texts.append({rect.translated(0, i * rect.height()), lines[i], item.name, item.font,
                                           item.alignment, item.background, item.clip, ref});
                continue;
            }
            text = fieldText(item, row);
            break;
        case LayoutItem::Kind::Total:
            text = DisplayFormat::formatNumber(m_totals.sum(totalsLevel, item.name), item.format, m_locale);
            break;
        case LayoutItem::Kind::Change:
            text = changeText(item, ref, row, totalsLevel);
            break;
        case LayoutItem::Kind::DateTime:
            text = DisplayFormat::formatDateTime(m_context.printedAt,
                                                 item.format.isEmpty() ? printTimeFormat : item.format, m_locale);
            break;
        case LayoutItem::Kind::PageNumber:
            // The number comes from the page itself, so it must be set before its bands are
            // placed.
            text = QString::number(page.number);
            break;
        }
        // An empty text draws nothing, unless its box has a background of its own.
        if (text.isEmpty() && !item.background.isValid())
            continue;
        // The reference is used below to adjust the text already on the page, so nothing may be
        // appended to page.texts before that is done.
        DisplayText &placed = page.texts.emplace_back(
            DisplayText{rect, text, item.name, item.font, item.alignment, item.background, item.clip, ref});
        const bool data = item.kind == LayoutItem::Kind::Field || item.kind == LayoutItem::Kind::Total
                          || item.kind == LayoutItem::Kind::Change;
        // Only values from rows or totals are fitted here; captions were shortened above, and
        // fixed texts, dates and page numbers stay as they are.
        if (data && !m_wholeTexts && m_measure.widthMm(text, item.font) > rect.width()) {
            // A number is never cut with an ellipsis, since its remaining digits would read as
            // another value. Other text that is too wide is shortened only when its item clips,
            // and otherwise stays whole.
            if (NumberFit::readsAsNumber(text)) {
                const auto [roomLeft, roomRight] = roomBeside(band, item);
                NumberFit::fit(placed, m_measure, roomLeft, roomRight);
            } else if (item.clip) {
                // A text cut at the box edge would end inside a letter; "…" says that it goes on.
                placed.text = CaptionFit::elide(text, rect.width(), item.font, m_measure);
            }
        }
    }
}

} // namespace report
