#pragma once

#include "Layout.h"
#include "PageDisplayList.h"
#include "PageSource.h"
#include "ReportContext.h"
#include "ReportWalkVisitor.h"
#include "RowSource.h"

#include <functional>
#include <memory>

namespace report {

// A layout bound to its rows: the report that the preview, the printer and the PDF export draw.
// Generating lays every page out into a display list; painting a page reads only that list.
class BandReport : public PageSource
{
public:
    explicit BandReport(Layout layout);

    const Layout &layout() const { return m_layout; }
    // New rows make the pages produced so far stale: the report must be generated again.
    void setRowSource(std::shared_ptr<const RowSource> rows);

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
    int pageCount() const override { return int(m_pages.pages.size()); }
    QSizeF pageSizeMm(int pageIndex) const override { return m_pages.pageSizeMm; }
    void paintPage(int pageIndex, QPainter &painter, const QRectF &target) const override;

    const PageDisplayList &displayList() const { return m_pages; }
    // The name offered for the printed document and its file, e.g. the report and its period.
    void setDocumentName(const QString &name) { m_documentName = name; }
    QString documentName() const override { return m_documentName; }

    // Goes through the rows as generating does (same steps, groups, totals and captions) without
    // laying out pages, for exports that rebuild the report's structure. False when cancelled;
    // `progress` hears the rows walked so far.
    bool walk(ReportWalkVisitor &visitor, const PageProgress &progress = {});

private:
    Layout m_layout;
    std::shared_ptr<const RowSource> m_rows;
    ReportContext m_context;
    std::function<QDateTime()> m_clock;
    std::function<void()> m_beforePrint;
    PageDisplayList m_pages;
    bool m_generated = false;
    QString m_documentName;
};

} // namespace report
