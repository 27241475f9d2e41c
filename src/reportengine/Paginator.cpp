#include "Paginator.h"

#include "GroupOutline.h"

#include <algorithm>
#include <utility>

namespace report {

namespace {

// Band heights are sums of decimals of a millimetre; compare with a tolerance.
constexpr qreal epsilon = 1e-6;

} // namespace

Paginator::Paginator(const Layout &layout, const RowSource &rows, const ReportContext &context,
                     const KeptGroupPlanner *planner)
    : m_layout(layout),
      m_rows(rows),
      m_context(context),
      m_planner(planner),
      m_breaks(layout, rows),
      m_totals(layout, rows),
      m_placer(layout, rows, context, m_totals)
{
}

Paginator::~Paginator() = default;

std::unique_ptr<KeptGroupPlanner> Paginator::planFor(const Layout &layout, const RowSource &rows)
{
    if (layout.passes <= 1)
        return nullptr;
    return std::make_unique<KeptGroupPlanner>(layout, rows, GroupBreaks(layout, rows));
}

bool Paginator::run(PageMap &out, const PageDone &pageDone, const PageProgress &progress)
{
    const int rowCount = m_rows.rowCount();
    out = PageMap{};
    out.pageSizeMm = m_layout.pageSizeMm;
    out.rowCount = rowCount;
    m_map = &out;
    m_target = -1;
    m_pageDone = pageDone;
    m_progress = progress;
    m_rowStart = PageCheckpoint{};
    m_totals.saveTo(m_rowStart.totals);

    try {
        walkFromTheStart(rowCount);
        finishPage();
    } catch (const Cancelled &) {
        // Cancelled just after a page was complete: the pages up to it (their checkpoints and group
        // marks) stay readable.
        m_map = nullptr;
        return false;
    }
    m_map = nullptr;
    return true;
}

// The report from its first row, on its first page.
void Paginator::walkFromTheStart(int rowCount)
{
    m_pageIndex = -1;
    m_openGroups = 0;
    m_breakLevel = 0;
    startPage(rowCount > 0 ? 0 : -1);
    walk(0);
}

DisplayPage Paginator::layOut(const PageMap &map, int pageIndex)
{
    const int rowCount = m_rows.rowCount();
    if (pageIndex < 0 || pageIndex >= map.pages.size() || map.rowCount != rowCount)
        return {};
    const PageCheckpoint &from = map.pages[pageIndex];
    m_map = nullptr;
    m_target = pageIndex;
    m_pageDone = {};
    m_progress = {};
    m_page = DisplayPage{};
    m_totals.restore(from.totals);
    try {
        if (from.row < 0) {
            walkFromTheStart(rowCount);
        } else {
            // The bands placed before the target page began land on a page that is thrown away.
            m_pageIndex = from.page;
            m_breakLevel = from.breakLevel;
            m_openGroups = from.openGroups;
            m_y = from.y;
            m_bodyEmpty = from.bodyEmpty;
            walk(from.row);
        }
        finishPage();
    } catch (const Finished &) {
    }
    m_target = -1;
    return std::exchange(m_page, DisplayPage{});
}

QVector<PlacedBand> Paginator::placedBands(const PageMap &map, int pageIndex)
{
    QVector<PlacedBand> bands;
    m_placed = &bands;
    struct Reset
    {
        QVector<PlacedBand> *&placed;
        ~Reset() { placed = nullptr; }
    } reset{m_placed};
    layOut(map, pageIndex);
    return bands;
}

void Paginator::notePlaced(BandRef ref, qreal top, qreal height, int row)
{
    if (m_placed && m_pageIndex == m_target)
        m_placed->append({ref, top, height, row});
}

void Paginator::walk(int firstRow)
{
    const int rowCount = m_rows.rowCount();
    for (int row = firstRow; row < rowCount; ++row) {
        remember(row);
        placeRow(row);
    }
    remember(rowCount);
    placeClosingBands();
}

void Paginator::remember(int row)
{
    if (!m_map)
        return;
    m_rowStart.row = row;
    m_rowStart.page = m_pageIndex;
    m_rowStart.breakLevel = m_breakLevel;
    m_rowStart.openGroups = m_openGroups;
    m_rowStart.y = m_y;
    m_rowStart.bodyEmpty = m_bodyEmpty;
    m_totals.saveTo(m_rowStart.totals);
}

void Paginator::placeRow(int row)
{
    const int rowCount = m_rows.rowCount();
    const int groupCount = int(m_layout.groups.size());
    if (row > 0)
        for (int level = groupCount - 1; level >= m_breakLevel; --level)
            placeGroupFooter(level, row - 1);
    // The bands that close after this row: the footers of the groups it ends, and after the
    // last row the summary.
    const bool lastRow = row + 1 == rowCount;
    const int nextBreak = lastRow ? 0 : m_breaks.firstBreakLevel(row + 1);
    qreal closing = lastRow ? m_layout.summary.height : 0;
    for (int level = nextBreak; level < groupCount; ++level)
        closing += m_layout.groups[level].footer.height;

    // A header never ends a page without its first line, nor a footer (or the total) starts
    // one without its group's last line.
    // A kept-together group that starts here takes the headers above it along as well.
    if (m_breakLevel < groupCount) {
        const qreal room = m_layout.bodyBottom() - m_layout.bodyTop() - openHeadersHeight(m_breakLevel);
        qreal headers = 0;
        qreal needed = 0;
        for (int level = m_breakLevel; level < groupCount; ++level) {
            const qreal kept = m_planner && m_layout.groups[level].keepTogether
                                   ? headers + m_planner->heightAt(level, row) : 0;
            if (kept <= room + epsilon)
                needed = std::max(needed, kept);
            headers += m_layout.groups[level].header.height;
        }
        keepOnOnePage(std::max(needed, headers + m_layout.detail.height + closing), row);
    }
    for (int level = m_breakLevel; level < groupCount; ++level)
        placeGroupHeader(level, row);
    m_totals.add(row);
    keepOnOnePage(m_layout.detail.height + closing, row);
    place(m_layout.detail, {BandRef::Kind::Detail, -1}, row, m_totals.reportLevel());
    m_breakLevel = nextBreak;
}

void Paginator::placeClosingBands()
{
    // A report without rows is its one page with header and footer; there is nothing to total.
    const int rowCount = m_rows.rowCount();
    if (rowCount == 0)
        return;
    for (int level = int(m_layout.groups.size()) - 1; level >= 0; --level)
        placeGroupFooter(level, rowCount - 1);
    place(m_layout.summary, {BandRef::Kind::Summary, -1}, rowCount - 1, m_totals.reportLevel());
}

void Paginator::startPage(int row)
{
    ++m_pageIndex;
    if (m_target >= 0 && m_pageIndex > m_target)
        throw Finished{};
    if (m_map)
        m_map->pages.append(m_rowStart);
    m_page = DisplayPage{};
    m_page.number = m_pageIndex + 1;
    const int totalsLevel = m_totals.reportLevel();
    m_placer.place(m_layout.pageHeader, {BandRef::Kind::PageHeader, -1}, m_layout.marginMm, row, totalsLevel, m_page);
    m_placer.place(m_layout.pageFooter, {BandRef::Kind::PageFooter, -1}, m_layout.bodyBottom(), row, totalsLevel,
                   m_page);
    notePlaced({BandRef::Kind::PageHeader, -1}, m_layout.marginMm, m_layout.pageHeader.height, row);
    notePlaced({BandRef::Kind::PageFooter, -1}, m_layout.bodyBottom(), m_layout.pageFooter.height, row);
    m_y = m_layout.bodyTop();
    m_bodyEmpty = true;
    reprintOpenHeaders(row);
}

void Paginator::finishPage()
{
    if (m_target >= 0) {
        if (m_pageIndex == m_target)
            throw Finished{};
        return;
    }
    if (m_pageDone)
        m_pageDone(m_pageIndex, std::exchange(m_page, DisplayPage{}));
    if (m_progress && !m_progress(m_pageIndex + 1))
        throw Cancelled{};
}

void Paginator::reprintOpenHeaders(int row)
{
    for (int level = 0; level < m_openGroups; ++level) {
        if (m_context.beforeGroupHeader)
            m_context.beforeGroupHeader(level);
        place(m_layout.groups[level].header, {BandRef::Kind::GroupHeader, level}, row, level);
    }
    m_bodyEmpty = true;
}

qreal Paginator::openHeadersHeight(int levels) const
{
    qreal h = 0;
    for (int level = 0; level < levels; ++level)
        h += m_layout.groups[level].header.height;
    return h;
}

void Paginator::placeGroupHeader(int level, int row)
{
    m_totals.reset(level);
    m_openGroups = level;
    const LayoutGroup &group = m_layout.groups[level];
    if (group.keepTogether && m_planner && !m_bodyEmpty) {
        const qreal height = m_planner->heightAt(level, row);
        const qreal room = m_layout.bodyBottom() - m_layout.bodyTop() - openHeadersHeight(level);
        if (m_y + height > m_layout.bodyBottom() + epsilon && height <= room + epsilon) {
            finishPage();
            startPage(row);
        }
    }
    if (m_context.beforeGroupHeader)
        m_context.beforeGroupHeader(level);
    place(group.header, {BandRef::Kind::GroupHeader, level}, row, level);
    if (m_map) {
        GroupMark mark{level, m_pageIndex, m_y - group.header.height, {}};
        // The outline's label is read now, while the page's texts are at hand.
        mark.label = GroupOutline::headerLabel(m_page, mark);
        m_map->groupMarks.append(mark);
    }
    m_openGroups = level + 1;
}

void Paginator::keepOnOnePage(qreal height, int row)
{
    // Bands that would not fit together even on a fresh page break where they fall.
    const qreal room = m_layout.bodyBottom() - m_layout.bodyTop() - openHeadersHeight(m_openGroups);
    if (!m_bodyEmpty && m_y + height > m_layout.bodyBottom() + epsilon && height <= room + epsilon) {
        finishPage();
        startPage(row);
    }
}

void Paginator::placeGroupFooter(int level, int row)
{
    // The group is still open while its footer prints: a footer pushed to a new page brings the
    // group's header along.
    m_openGroups = level + 1;
    place(m_layout.groups[level].footer, {BandRef::Kind::GroupFooter, level}, row, level);
    m_openGroups = level;
}

void Paginator::place(const LayoutBand &band, BandRef ref, int row, int totalsLevel)
{
    if (band.height <= 0 && band.items.isEmpty())
        return;
    // A band taller than the free body of a fresh page is placed anyway (and cut by the footer)
    // rather than pushed from page to page forever.
    const qreal height = m_placer.height(band, row);
    if (m_y + height > m_layout.bodyBottom() + epsilon && !m_bodyEmpty) {
        finishPage();
        startPage(row);
    }
    m_placer.place(band, ref, m_y, row, totalsLevel, m_page);
    notePlaced(ref, m_y, height, row);
    m_y += height;
    m_bodyEmpty = false;
}

} // namespace report
