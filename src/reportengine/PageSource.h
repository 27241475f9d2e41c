#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

namespace report {

// Reports a page as it is produced; returning false cancels the work in progress.
using PageProgress = std::function<bool(int pageNumber)>;

// A generated report whose pages are drawn on demand, one at a time, from its page display list.
// The preview, the printer and the PDF export all draw through this interface.
class PageSource
{
public:
    virtual ~PageSource() = default;

    // Paginates the report (reads the rows, places the bands). Calling it again regenerates.
    // Returns false when `progress` cancelled it. A page reported to `progress` is complete and may
    // be painted at once, while later pages are still being placed.
    virtual bool generate(const PageProgress &progress = {}) = 0;
    virtual bool isGenerated() const = 0;
    // Generation was cancelled after some pages: those stay readable (pageCount() counts them) until
    // the report is generated again.
    virtual bool isStopped() const { return false; }

    virtual int pageCount() const = 0;
    // Page size in millimetres (A4 portrait for every layout of the library).
    virtual QSizeF pageSizeMm(int pageIndex) const = 0;
    // Draws page `pageIndex` (from 0) scaled into `target`, given in the painter's device coordinates.
    virtual void paintPage(int pageIndex, QPainter &painter, const QRectF &target) const = 0;
    // What the report is called when it is printed or saved to a file; empty when it has no name.
    virtual QString documentName() const { return {}; }
};

} // namespace report
