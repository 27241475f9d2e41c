#include "BandReport.h"

#include "BandHitTest.h"
#include "MergedRowSource.h"
#include "PagePainter.h"
#include "Paginator.h"
#include "ReportWalk.h"
#include "VectorRowSource.h"

#include <algorithm>
#include <optional>

namespace report {

namespace {

// Enough for the page on screen, its neighbours and the thumbnails in sight.
constexpr int cachedPages = 12;

std::shared_ptr<const RowSource> noRows()
{
    static const auto none = std::make_shared<const VectorRowSource>();
    return none;
}

} // namespace

BandReport::BandReport(Layout layout) : m_layout(std::move(layout)), m_cache(cachedPages)
{
    m_map.pageSizeMm = m_layout.pageSizeMm;
}

void BandReport::setRowSource(std::shared_ptr<const RowSource> rows)
{
    // A printer asked for a report that is already generated prints its pages as they are, so pages
    // of an earlier run must not survive the rows of the next one.
    m_rows = std::move(rows);
    forgetPages();
}

void BandReport::forgetPages()
{
    m_generated = false;
    m_relayout.reset();
    m_planner.reset();
    m_printed.reset();
    m_map = PageMap{};
    m_map.pageSizeMm = m_layout.pageSizeMm;
    m_cache.clear();
    m_textIndex.clear();
    m_placedPage = -1;
    m_placed.clear();
}

QString BandReport::caption(const QString &slot) const
{
    if (const auto it = m_context.captions.constFind(slot); it != m_context.captions.constEnd())
        return *it;
    const auto designText = [&](const LayoutBand &band) -> std::optional<QString> {
        for (const LayoutItem &item : band.items)
            if (item.kind == LayoutItem::Kind::Slot && item.name == slot)
                return item.text;
        return std::nullopt;
    };
    for (const LayoutBand *band : {&m_layout.pageHeader, &m_layout.pageFooter, &m_layout.detail, &m_layout.summary})
        if (auto text = designText(*band))
            return *text;
    for (const LayoutGroup &g : m_layout.groups) {
        if (auto text = designText(g.header))
            return *text;
        if (auto text = designText(g.footer))
            return *text;
    }
    return {};
}

bool BandReport::hasItem(LayoutItem::Kind kind, const QString &name) const
{
    const auto inBand = [&](const LayoutBand &band) {
        return std::any_of(band.items.begin(), band.items.end(),
                           [&](const LayoutItem &item) { return item.kind == kind && item.name == name; });
    };
    if (inBand(m_layout.pageHeader) || inBand(m_layout.pageFooter) || inBand(m_layout.detail)
        || inBand(m_layout.summary))
        return true;
    return std::any_of(m_layout.groups.begin(), m_layout.groups.end(),
                       [&](const LayoutGroup &g) { return inBand(g.header) || inBand(g.footer); });
}

void BandReport::setBeforeGroupHeader(std::function<void(int)> step)
{
    m_context.beforeGroupHeader = std::move(step);
}

std::shared_ptr<const RowSource> BandReport::linesOf() const
{
    std::shared_ptr<const RowSource> rows = m_rows ? m_rows : noRows();
    if (m_layout.merge.isEmpty())
        return rows;
    return std::make_shared<const MergedRowSource>(std::move(rows), m_layout);
}

bool BandReport::generate(const PageProgress &progress)
{
    forgetPages();

    if (m_beforePrint)
        m_beforePrint();
    m_context.printedAt = m_clock ? m_clock() : QDateTime::currentDateTime();

    m_printed = linesOf();
    const RowSource &rows = *m_printed;
    m_planner = Paginator::planFor(m_layout, rows);
    Paginator paginator(m_layout, rows, m_context, m_planner.get());
    // Each page finished by the pass goes to the cache, so that whoever is told of it during the
    // pass (the preview showing the first page, a progress step) reads it without a second layout.
    const auto keep = [this](int index, DisplayPage &&page) {
        m_textIndex.addPage(index, page);
        m_cache.insert(index, std::make_shared<const DisplayPage>(std::move(page)));
    };
    m_generated = paginator.run(m_map, keep, progress);
    m_textIndex.finish();
    return m_generated;
}

std::shared_ptr<const DisplayPage> BandReport::page(int pageIndex) const
{
    if (pageIndex < 0 || pageIndex >= m_map.pages.size())
        return nullptr;
    if (auto cached = m_cache.find(pageIndex))
        return cached;
    auto laidOut = std::make_shared<const DisplayPage>(relayout().layOut(m_map, pageIndex));
    m_cache.insert(pageIndex, laidOut);
    return laidOut;
}

Paginator &BandReport::relayout() const
{
    if (!m_relayout)
        m_relayout = std::make_unique<Paginator>(m_layout, m_printed ? *m_printed : *noRows(), m_context,
                                                 m_planner.get());
    return *m_relayout;
}

std::optional<BandHit> BandReport::hitAt(int pageIndex, QPointF pointMm) const
{
    if (pageIndex < 0 || pageIndex >= m_map.pages.size() || !m_printed)
        return std::nullopt;
    if (m_placedPage != pageIndex) {
        m_placed = relayout().placedBands(m_map, pageIndex);
        m_placedPage = pageIndex;
    }
    const std::optional<PlacedBand> placed = BandHitTest::bandAt(m_placed, m_layout, pointMm);
    if (!placed)
        return std::nullopt;
    return BandHitTest::hit(*placed, m_layout, *m_printed);
}

PageDisplayList BandReport::displayList() const
{
    PageDisplayList list;
    list.pageSizeMm = m_map.pageSizeMm;
    list.groupMarks = m_map.groupMarks;
    const int count = pageCount();
    list.pages.reserve(count);
    for (int i = 0; i < count; ++i)
        list.pages.append(*page(i));
    return list;
}

bool BandReport::walk(ReportWalkVisitor &visitor, const PageProgress &progress)
{
    if (m_beforePrint)
        m_beforePrint();
    // The walk carries its own moment; the generated pages, laid out again from this context
    // later, keep the moment of their generation.
    const QDateTime generatedAt = m_context.printedAt;
    m_context.printedAt = m_clock ? m_clock() : QDateTime::currentDateTime();
    // The lines are folded again from the current rows: a walk may come without a generation.
    const std::shared_ptr<const RowSource> lines = linesOf();
    const bool walked = ReportWalk(m_layout, *lines, m_context).run(visitor, progress);
    if (m_generated || isStopped())
        m_context.printedAt = generatedAt;
    return walked;
}

void BandReport::paintPage(int pageIndex, QPainter &painter, const QRectF &target) const
{
    if (const std::shared_ptr<const DisplayPage> laidOut = page(pageIndex))
        PagePainter(painter, m_map.pageSizeMm, target).paint(*laidOut);
}

} // namespace report
