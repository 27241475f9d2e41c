#include "ChartPage.h"

#include "ChartLayout.h"

#include <algorithm>
#include <limits>

namespace report {

namespace {

bool headerOrFooter(const BandRef &band)
{
    return band.kind == BandRef::Kind::PageHeader || band.kind == BandRef::Kind::PageFooter;
}

template<typename Item>
void copyFrame(const QVector<Item> &from, QVector<Item> &to)
{
    for (const Item &item : from)
        if (headerOrFooter(item.band))
            to.append(item);
}

// Where a page header's row of column headings starts (from the page edge), in a layout whose header
// heads the detail's columns: a heading spans its column's width. None: past the page.
qreal columnHeadingsTop(const Layout &layout)
{
    qreal top = std::numeric_limits<qreal>::max();
    for (const LayoutItem &heading : layout.pageHeader.items) {
        if (heading.kind != LayoutItem::Kind::Text)
            continue;
        for (const LayoutItem &field : layout.detail.items) {
            const qreal common = std::min(heading.box.right(), field.box.right()) - std::max(heading.box.left(), field.box.left());
            const qreal span = std::max(heading.box.right(), field.box.right()) - std::min(heading.box.left(), field.box.left());
            if (field.kind == LayoutItem::Kind::Field && span > 0 && common / span >= 0.9)
                top = std::min(top, layout.marginMm + heading.box.top());
        }
    }
    return top;
}

} // namespace

QRectF ChartPage::chartAreaMm(const Layout &layout)
{
    constexpr qreal spaceMm = 4;
    return QRectF(layout.marginMm, layout.bodyTop() + spaceMm, layout.printableWidth(),
                  layout.bodyBottom() - layout.bodyTop() - 2 * spaceMm);
}

DisplayPage ChartPage::build(const DisplayPage &lastPage, const Layout &layout, const ChartData &data,
                             TextMeasure &measure)
{
    DisplayPage page;
    page.number = lastPage.number + 1;
    copyFrame(lastPage.texts, page.texts);
    copyFrame(lastPage.lines, page.lines);
    // The charts head no table: the header's column headings, and the rule under them, stay off.
    const qreal headingsTop = columnHeadingsTop(layout);
    const auto underHeadings = [&](qreal top, const BandRef &band) {
        return band.kind == BandRef::Kind::PageHeader && top >= headingsTop - 1e-6;
    };
    page.texts.removeIf([&](const DisplayText &t) { return underHeadings(t.rectMm.top(), t.band); });
    page.lines.removeIf([&](const DisplayLine &l) { return underHeadings(l.lineMm.y1(), l.band); });
    copyFrame(lastPage.images, page.images);
    copyFrame(lastPage.shapes, page.shapes);
    for (DisplayText &text : page.texts)
        if (text.source == QLatin1String("pageNumber"))
            text.text = QString::number(page.number);
    ChartLayout(measure).place(data, chartAreaMm(layout), page);
    return page;
}

} // namespace report
