#pragma once

#include "BandPlacer.h"
#include "DisplayPage.h"
#include "GroupBreaks.h"
#include "KeptGroupPlanner.h"
#include "Layout.h"
#include "PageMap.h"
#include "PageSource.h"
#include "PlacedBand.h"
#include "ReportContext.h"
#include "RowSource.h"
#include "TotalAccumulator.h"

#include <functional>
#include <memory>

namespace report {

// Lays a report out into pages: reads the rows once, in order, and places each band where it falls,
// starting a new page when a band does not fit. A group header goes to the next page with its first
// line, a group's last line with its footers (and the last row with the summary). Kept-together
// groups are measured first (by the planner) and moved whole before their header is placed, so
// nothing placed is ever taken back.
//
// The pass keeps no page: it hands each finished page to its caller and records a checkpoint per
// page, from which `layOut` places that page again, identical, by replaying a single row.
class Paginator
{
public:
    using PageDone = std::function<void(int pageIndex, DisplayPage &&page)>;

    // `planner` holds the kept-together heights (see `planFor`); null when the layout keeps none.
    Paginator(const Layout &layout, const RowSource &rows, const ReportContext &context,
              const KeptGroupPlanner *planner);
    ~Paginator();

    // The first pass of a layout that keeps groups together; null for a one-pass layout.
    static std::unique_ptr<KeptGroupPlanner> planFor(const Layout &layout, const RowSource &rows);

    // Paginates every row into `out`. Each page goes to `pageDone` as soon as it is complete, before
    // `progress` hears of it. Returns false, with `out` emptied, when `progress` cancels.
    bool run(PageMap &out, const PageDone &pageDone = {}, const PageProgress &progress = {});
    // Page `pageIndex` of a finished (or running) pass over the same rows, laid out again from its
    // checkpoint; an empty page when there is no such page or the rows changed since.
    DisplayPage layOut(const PageMap &map, int pageIndex);
    // The bands of page `pageIndex` as `layOut` places them, with the row each was placed for: what
    // a point on that page falls on. Empty as `layOut` would be.
    QVector<PlacedBand> placedBands(const PageMap &map, int pageIndex);

private:
    struct Cancelled {};
    struct Finished {};

    void walkFromTheStart(int rowCount);
    void walk(int firstRow);
    void placeRow(int row);
    void placeClosingBands();
    void remember(int row);
    void startPage(int row);
    void finishPage();
    void reprintOpenHeaders(int row);
    void placeGroupHeader(int level, int row);
    void placeGroupFooter(int level, int row);
    void place(const LayoutBand &band, BandRef ref, int row, int totalsLevel);
    void notePlaced(BandRef ref, qreal top, qreal height, int row);
    // Starts a new page unless bands of `height` still fit on this one.
    void keepOnOnePage(qreal height, int row);
    qreal openHeadersHeight(int levels) const;

    const Layout &m_layout;
    const RowSource &m_rows;
    const ReportContext &m_context;
    const KeptGroupPlanner *m_planner;
    GroupBreaks m_breaks;
    TotalAccumulator m_totals;
    BandPlacer m_placer;

    PageMap *m_map = nullptr; // the pass's output; null while laying one page out again
    int m_target = -1;        // the page laid out again; -1 during the pass
    PageDone m_pageDone;
    QVector<PlacedBand> *m_placed = nullptr; // set only while placedBands lays its page out
    PageProgress m_progress;
    PageCheckpoint m_rowStart; // the state before the current row, kept by each page it begins
    DisplayPage m_page;        // the page being placed
    int m_pageIndex = -1;
    qreal m_y = 0;
    int m_breakLevel = 0;     // outermost group level that starts at the current row
    int m_openGroups = 0;     // group levels whose header is printed and whose footer is not yet
    bool m_bodyEmpty = true;  // only reprinted headers on the page so far
};

} // namespace report
