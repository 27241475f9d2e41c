#include "ChartPage.h"

#include "ChartLayout.h"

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
    copyFrame(lastPage.images, page.images);
    copyFrame(lastPage.shapes, page.shapes);
    for (DisplayText &text : page.texts)
        if (text.source == QLatin1String("pageNumber"))
            text.text = QString::number(page.number);
    ChartLayout(measure).place(data, chartAreaMm(layout), page);
    return page;
}

} // namespace report
