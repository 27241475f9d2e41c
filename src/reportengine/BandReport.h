#pragma once

#include "BandHit.h"
#include "KeptGroupPlanner.h"
#include "Layout.h"
#include "PageAccess.h"
#include "PageCache.h"
#include "PageDisplayList.h"
#include "PageMap.h"
#include "PageSource.h"
#include "PageTextIndex.h"
#include "Paginator.h"
#include "ReportContext.h"
#include "ReportWalkVisitor.h"
#include "RowSource.h"

#include <functional>
#include <optional>
#include <memory>

namespace report {

// A layout bound to its rows: the report that the preview, the printer and the PDF export draw.
// Generating paginates the rows once and keeps a checkpoint per page, not the pages: a page is laid
// out again from its checkpoint when it is painted or read, and the last few are cached. So the
// memory a report takes beyond its rows does not grow with its pages. The rows must stay as they
// were generated from for as long as pages are read.
//
// Everyone reads this one value: the preview, the printer and the PDF paint pages (PageSource);
// search and tests read them (PageAccess; TextSearch goes one page at a time through PageScan over
// the PageTextIndex that generation fills, each distinct text once); the outline reads the group
// marks the paginator records (GroupMark, GroupOutline); exports that keep the structure walk the
// same rows without pages (ReportWalk, XlsxSheetWriter). `hitAt` lays one page out again, only when
// asked, recording each band's place and row (Paginator::placedBands), and keeps the bands of the
// last page asked. A cancelled generation keeps the pages done so far (`isStopped`).
class BandReport : public PageSource, public PageAccess
{
public:
    explicit BandReport(Layout layout);

    const Layout &layout() const { return m_layout; }
    // New rows make the pages produced so far stale: the report must be generated again.
    void setRowSource(std::shared_ptr<const RowSource> rows);
    // The query's rows as set, before a summary folds them into lines.
    const std::shared_ptr<const RowSource> &rowSource() const { return m_rows; }
    // The rows as the generated pages print them: the source's rows, or the lines a summary folds
    // them into (`MergedRowSource`, when the layout declares a merge). Null before generating.
    std::shared_ptr<const RowSource> printedRows() const { return m_printed; }

    // Caption slots keep their text until given another; unset slots print their design caption.
    void setCaption(const QString &slot, const QString &text) { m_context.captions.insert(slot, text); }
    QString caption(const QString &slot) const;
    void setImage(const QString &name, const QImage &image) { m_context.images.insert(name, image); }
    QImage image(const QString &name) const { return m_context.images.value(name); }
    void setFixedField(const QString &column, const db::Variant &value) { m_context.fixedFields.insert(column, value); }
    bool hasItem(LayoutItem::Kind kind, const QString &name) const;

    // The production time stamp; the system clock unless replaced.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Runs once each time the report starts producing, before its first page.
    void setBeforePrint(std::function<void()> step) { m_beforePrint = std::move(step); }
    // Runs each time a header of the group `groupIndex` is about to print.
    void setBeforeGroupHeader(std::function<void(int groupIndex)> step);

    // `progress` hears of each page once it is complete: pages before it can be painted already,
    // so a preview can show the first page while the rest is still being laid out.
    bool generate(const PageProgress &progress = {}) override;
    bool isGenerated() const override { return m_generated; }
    bool isStopped() const override { return !m_generated && !m_map.pages.isEmpty(); }
    int pageCount() const override { return int(m_map.pages.size()); }
    QSizeF pageSizeMm(int pageIndex) const override { return m_map.pageSizeMm; }
    void paintPage(int pageIndex, QPainter &painter, const QRectF &target) const override;

    std::shared_ptr<const DisplayPage> page(int pageIndex) const override;
    const QVector<GroupMark> &groupMarks() const override { return m_map.groupMarks; }
    // Every generated page's texts, kept as they are laid out (the pages themselves are not).
    const PageTextIndex *textIndex() const override { return &m_textIndex; }
    // What a point on page `pageIndex` (millimetres from its corner) falls on: a body band with the
    // key values of its row or group; none in the margins, between bands, on the page header and
    // footer. The page is laid out again for it (the bands of the last page asked are kept), so
    // nothing is spent on it until someone points.
    std::optional<BandHit> hitAt(int pageIndex, QPointF pointMm) const;
    // What the report keeps between paintings: a checkpoint per page and the group marks.
    const PageMap &pageMap() const { return m_map; }
    int cachedPageCount() const { return m_cache.size(); }
    // Every page laid out at once: a copy for small reports and tests; large ones read pages one by one.
    PageDisplayList displayList() const;
    // The name offered for the printed document and its file, e.g. the report and its period.
    void setDocumentName(const QString &name) { m_documentName = name; }
    QString documentName() const override { return m_documentName; }

    // Goes through the rows as generating does (same steps, groups, totals and captions) without
    // laying out pages, for exports that rebuild the report's structure. False when cancelled;
    // `progress` hears the rows walked so far.
    bool walk(ReportWalkVisitor &visitor, const PageProgress &progress = {});

private:
    // The lines the layout prints from the current rows, built anew from them.
    std::shared_ptr<const RowSource> linesOf() const;

    Layout m_layout;
    std::shared_ptr<const RowSource> m_rows;
    std::shared_ptr<const RowSource> m_printed; // what the generated pages were laid out from
    ReportContext m_context;
    std::function<QDateTime()> m_clock;
    std::function<void()> m_beforePrint;
    // Drops the checkpoints, the cached pages and what lays them out again.
    void forgetPages();
    Paginator &relayout() const;

    std::unique_ptr<KeptGroupPlanner> m_planner;
    PageMap m_map;
    // Lays pages out again; kept between pages, as its measures and column lookups serve them all.
    mutable std::unique_ptr<Paginator> m_relayout;
    mutable PageCache m_cache;
    PageTextIndex m_textIndex;
    // The bands of the page last pointed at.
    mutable int m_placedPage = -1;
    mutable QVector<PlacedBand> m_placed;
    bool m_generated = false;
    QString m_documentName;
};

} // namespace report
