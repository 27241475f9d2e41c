#include "Paginator.h"

#include <algorithm>

namespace report {

namespace {

// Band heights are sums of decimals of a millimetre; compare with a tolerance.
constexpr qreal epsilon = 1e-6;

} // namespace

Paginator::Paginator(const Layout &layout, const RowSource &rows, ReportContext &context)
    : m_layout(layout),
      m_rows(rows),
      m_context(context),
      m_breaks(layout, rows),
      m_totals(layout, rows),
      m_placer(layout, rows, context, m_totals)
{
}

Paginator::~Paginator() = default;

bool Paginator::run(PageDisplayList &out, const PageProgress &progress)
{
    out = PageDisplayList{};
    out.pageSizeMm = m_layout.pageSizeMm;
    m_out = &out;
    m_progress = progress;
    m_openGroups = 0;

    const int rowCount = m_rows.rowCount();
    const int groupCount = int(m_layout.groups.size());
    if (m_layout.passes > 1)
        m_planner = std::make_unique<KeptGroupPlanner>(m_layout, m_rows, m_breaks);

    try {
        startPage(rowCount > 0 ? 0 : -1);
        int breakLevel = 0;
        for (int row = 0; row < rowCount; ++row) {
            if (row > 0)
                for (int level = groupCount - 1; level >= breakLevel; --level)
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
            if (breakLevel < groupCount) {
                const qreal room = m_layout.bodyBottom() - m_layout.bodyTop() - openHeadersHeight(breakLevel);
                qreal headers = 0;
                qreal needed = 0;
                for (int level = breakLevel; level < groupCount; ++level) {
                    const qreal kept = m_planner && m_layout.groups[level].keepTogether
                                           ? headers + m_planner->heightAt(level, row) : 0;
                    if (kept <= room + epsilon)
                        needed = std::max(needed, kept);
                    headers += m_layout.groups[level].header.height;
                }
                keepOnOnePage(std::max(needed, headers + m_layout.detail.height + closing), row);
            }
            for (int level = breakLevel; level < groupCount; ++level)
                placeGroupHeader(level, row);
            m_totals.add(row);
            keepOnOnePage(m_layout.detail.height + closing, row);
            place(m_layout.detail, {BandRef::Kind::Detail, -1}, row, m_totals.reportLevel());
            breakLevel = nextBreak;
        }
        // A report without rows is its one page with header and footer; there is nothing to total.
        if (rowCount > 0) {
            for (int level = groupCount - 1; level >= 0; --level)
                placeGroupFooter(level, rowCount - 1);
            place(m_layout.summary, {BandRef::Kind::Summary, -1}, rowCount - 1, m_totals.reportLevel());
        }
        finishPage();
    } catch (const Cancelled &) {
        out = PageDisplayList{};
        out.pageSizeMm = m_layout.pageSizeMm;
        return false;
    }
    return true;
}

void Paginator::startPage(int row)
{
    DisplayPage &page = m_out->pages.emplace_back();
    page.number = int(m_out->pages.size());
    const int totalsLevel = m_totals.reportLevel();
    m_placer.place(m_layout.pageHeader, {BandRef::Kind::PageHeader, -1}, m_layout.marginMm, row, totalsLevel, page);
    m_placer.place(m_layout.pageFooter, {BandRef::Kind::PageFooter, -1}, m_layout.bodyBottom(), row, totalsLevel,
                   page);
    m_y = m_layout.bodyTop();
    m_bodyEmpty = true;
    reprintOpenHeaders(row);
}

void Paginator::finishPage()
{
    if (m_progress && !m_progress(int(m_out->pages.size())))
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
    m_out->groupMarks.append({level, int(m_out->pages.size()) - 1, m_y - group.header.height});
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
    m_placer.place(band, ref, m_y, row, totalsLevel, m_out->pages.last());
    m_y += height;
    m_bodyEmpty = false;
}

} // namespace report
