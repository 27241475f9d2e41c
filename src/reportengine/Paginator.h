#pragma once

#include "BandPlacer.h"
#include "GroupBreaks.h"
#include "KeptGroupPlanner.h"
#include "Layout.h"
#include "PageDisplayList.h"
#include "PageSource.h"
#include "ReportContext.h"
#include "RowSource.h"
#include "TotalAccumulator.h"

#include <memory>

namespace report {

// Lays a report out into pages: reads the rows once, in order, and places each band where it falls,
// starting a new page when a band does not fit. A group header goes to the next page with its first
// line, a group's last line with its footers (and the last row with the summary). Kept-together
// groups are measured first (by the planner) and moved whole before their header is placed, so
// nothing placed is ever taken back.
class Paginator
{
public:
    Paginator(const Layout &layout, const RowSource &rows, ReportContext &context);
    ~Paginator();

    // Fills `out`; returns false, with `out` emptied, when `progress` cancels.
    bool run(PageDisplayList &out, const PageProgress &progress = {});

private:
    struct Cancelled {};

    void startPage(int row);
    void finishPage();
    void reprintOpenHeaders(int row);
    void placeGroupHeader(int level, int row);
    void placeGroupFooter(int level, int row);
    void place(const LayoutBand &band, BandRef ref, int row, int totalsLevel);
    // Starts a new page unless bands of `height` still fit on this one.
    void keepOnOnePage(qreal height, int row);
    qreal openHeadersHeight(int levels) const;

    const Layout &m_layout;
    const RowSource &m_rows;
    ReportContext &m_context;
    GroupBreaks m_breaks;
    TotalAccumulator m_totals;
    BandPlacer m_placer;
    std::unique_ptr<KeptGroupPlanner> m_planner;

    PageDisplayList *m_out = nullptr;
    PageProgress m_progress;
    qreal m_y = 0;
    int m_openGroups = 0;     // group levels whose header is printed and whose footer is not yet
    bool m_bodyEmpty = true;  // only reprinted headers on the page so far
};

} // namespace report
