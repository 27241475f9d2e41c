#pragma once

#include <QString>

namespace report {

// Where a group's first header landed: the page (from 0) and the header's top. Reprinted headers
// leave no mark, so the marks list each group once, in report order.
struct GroupMark
{
    int level = 0; // outermost 0
    int page = 0;
    qreal topMm = 0;
    QString label; // the header's first line as printed, e.g. "Família: FERRAGENS"
};

} // namespace report
