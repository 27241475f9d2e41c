#pragma once

#include <QPointF>

class QWidget;

namespace preview {

// What a report run lets the preview open from a line of its pages: the documents behind a figure.
// Points are in millimetres from the corner of page `pageIndex` (from 0).
class LineDetail
{
public:
    virtual ~LineDetail() = default;
    // Whether the point lies on a line that can be detailed; asked as the pointer moves, so it
    // must be quick once the page has been asked about.
    virtual bool canDetail(int pageIndex, QPointF pointMm) const = 0;
    // Opens the detail of that line over `over` and returns when it closes. Failures are thrown
    // for the caller's guard.
    virtual void openDetail(int pageIndex, QPointF pointMm, QWidget *over) = 0;
};

} // namespace preview
