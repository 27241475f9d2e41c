/*
 * Derives a landscape comparison layout from a summary layout. The VALOR field of the detail band
 * fixes where the two new columns stand, and every band is then widened with those same positions
 * so that headings, lines and totals align. Items at the old right edge are moved afterwards, and
 * the caption slot for the other period is added last.
 */
#include "ComparisonLayout.h"

#include <algorithm>

namespace report::ComparisonLayout {

namespace {

const QString valueColumn = QStringLiteral("VALOR");
constexpr qreal gap = 2.5;
constexpr qreal changeWidth = 16.0;
constexpr qreal minimumEarlierWidth = 24.0;

// Horizontal positions shared by all bands. The change column has a fixed width, so its left edge
// is enough to give the right end of the table.
struct Columns
{
    qreal earlierLeft = 0, earlierWidth = 0, changeLeft = 0;
    qreal right() const { return changeLeft + changeWidth; }
};

// Takes the item by value, so the copy keeps the font, format and vertical place of the original
// and only its left edge and width differ.
LayoutItem moved(LayoutItem item, qreal left, qreal width)
{
    item.box = QRectF(left, item.box.top(), width, item.box.height());
    return item;
}

// Adds the earlier value and the change beside each VALOR field, total or "Valor" heading, and
// lengthens the rules. A band with none of these keeps its items as they were.
void widen(LayoutBand &band, const Columns &c, qreal oldWidth, qreal newWidth, bool pageBand)
{
    // New items wait here until the loop ends: appending to band.items inside it could reallocate
    // the list under the loop's iterators, and the added fields would be visited too.
    QVector<LayoutItem> added;
    for (LayoutItem &item : band.items) {
        switch (item.kind) {
        case LayoutItem::Kind::Field:
        case LayoutItem::Kind::Total:
            if (item.name.compare(valueColumn, Qt::CaseInsensitive) == 0) {
                LayoutItem earlier = moved(item, c.earlierLeft, c.earlierWidth);
                earlier.name = earlierColumn;
                added.append(earlier);
                LayoutItem change = moved(item, c.changeLeft, changeWidth);
                // The change is computed from two columns, so it names both: VALOR as its own and
                // VALOR_ANTERIOR as the one it is set against. The format copied from the value is
                // cleared because it was meant for the amount.
                change.kind = LayoutItem::Kind::Change;
                change.name = valueColumn;
                change.against = earlierColumn;
                change.format.clear();
                change.alignment = Qt::AlignRight;
                added.append(change);
            }
            break;
        case LayoutItem::Kind::Text:
            if (item.text == u"Valor") {
                LayoutItem earlier = moved(item, c.earlierLeft, c.earlierWidth);
                earlier.text = earlier.name = QStringLiteral("Valor Anterior");
                earlier.alignment = Qt::AlignRight;
                added.append(earlier);
                LayoutItem change = moved(item, c.changeLeft, changeWidth);
                change.text = change.name = QStringLiteral("Var. %");
                change.alignment = Qt::AlignRight;
                added.append(change);
            }
            break;
        case LayoutItem::Kind::Rule:
            // A rule that reached the value column's edge reaches the new columns' edge; the page
            // header's and footer's rules cross the whole page.
            if (item.box.right() >= oldWidth - 3.0)
                item.box.setRight(pageBand ? newWidth : std::max(c.right(), item.box.right()));
            break;
        default:
            break;
        }
    }
    // Added items follow the band's own, so the existing order is untouched.
    band.items += added;
}

// The items that stood at the portrait page's right edge stand at the landscape page's.
void keepAtRightEdge(LayoutBand &band, qreal shift)
{
    // Matches by item name, and the page label by its text. Only the position changes; when the
    // page was already landscape the shift is 0 and nothing moves.
    for (LayoutItem &item : band.items) {
        const bool atEdge = item.name == u"title" || item.name == u"reportCode" || item.name == u"pageNumber"
                            || (item.kind == LayoutItem::Kind::Text && item.text == u"Página:");
        if (atEdge)
            item.box.translate(shift, 0);
    }
}

} // namespace

ComparedRowSource::Columns columns()
{
    ComparedRowSource::Columns c;
    // The same constant that widen matches item names against, so the row source and the layout
    // must change together.
    c.value = valueColumn;
    c.earlier = earlierColumn;
    c.orderOf.insert(QStringLiteral("DESC_FAMILIA"), QStringLiteral("CODIGO_FAMILIA"));
    return c;
}

QStringList keptColumns()
{
    return {QStringLiteral("CODIGO_FAMILIA"), QStringLiteral("CODIGO_MATERIAL"), QStringLiteral("CODIGO_OBJETO_CUSTO")};
}

Layout of(Layout layout)
{
    // Must be read before the page size changes: the rules and the right-edge shift are both
    // measured against the old width.
    const qreal oldWidth = layout.printableWidth();
    // The longer side becomes the width, so 210 x 297 turns into 297 x 210 and a landscape page
    // stays as it is.
    layout.pageSizeMm = QSizeF(std::max(layout.pageSizeMm.width(), layout.pageSizeMm.height()),
                               std::min(layout.pageSizeMm.width(), layout.pageSizeMm.height()));
    const qreal newWidth = layout.printableWidth();

    Columns c;
    const auto value = std::find_if(layout.detail.items.cbegin(), layout.detail.items.cend(), [](const LayoutItem &i) {
        return i.kind == LayoutItem::Kind::Field && i.name.compare(valueColumn, Qt::CaseInsensitive) == 0;
    });
    // Without a VALOR field in the detail band, a column of 27 ending at the old right edge stands
    // in for it. The earlier value then starts at oldWidth + 2.5, the change at oldWidth + 32, and
    // the table ends at oldWidth + 48.
    const QRectF valueBox = value == layout.detail.items.cend() ? QRectF(oldWidth - 27.0, 0, 27.0, 3.2) : value->box;
    c.earlierLeft = valueBox.right() + gap;
    // At least 24 wide, so a narrow value column still leaves room for the earlier amount and its
    // heading.
    c.earlierWidth = std::max(valueBox.width(), minimumEarlierWidth);
    c.changeLeft = c.earlierLeft + c.earlierWidth + gap;

    widen(layout.pageHeader, c, oldWidth, newWidth, true);
    for (LayoutGroup &g : layout.groups) {
        widen(g.header, c, oldWidth, newWidth, false);
        widen(g.footer, c, oldWidth, newWidth, false);
    }
    widen(layout.detail, c, oldWidth, newWidth, false);
    widen(layout.summary, c, oldWidth, newWidth, false);
    widen(layout.pageFooter, c, oldWidth, newWidth, true);
    keepAtRightEdge(layout.pageHeader, newWidth - oldWidth);
    keepAtRightEdge(layout.pageFooter, newWidth - oldWidth);

    // Beside the period asked: "Comparado com: 01/01/2026 a 31/01/2026".
    const auto periodEnd = std::find_if(layout.pageHeader.items.cbegin(), layout.pageHeader.items.cend(),
                                        [](const LayoutItem &i) { return i.name == u"P_DATA_FINAL"; });
    // Created after the widening and shifting because its box is already laid out for the new
    // width.
    LayoutItem caption;
    caption.kind = LayoutItem::Kind::Slot;
    caption.name = captionSlot;
    if (periodEnd != layout.pageHeader.items.cend()) {
        caption.font = periodEnd->font;
        caption.box = QRectF(periodEnd->box.right() + 4.0, periodEnd->box.top(), 0, periodEnd->box.height());
    } else {
        caption.box = QRectF(70.0, 23.8, 0, 3.2);
    }
    caption.font.bold = true;
    // The box was made with zero width; moving only its right edge stretches it from its left
    // position to the page's edge.
    caption.box.setRight(newWidth);
    // periodEnd points into this same list, so its font and box have to be copied before the
    // append.
    layout.pageHeader.items.append(caption);
    return layout;
}

} // namespace report::ComparisonLayout
