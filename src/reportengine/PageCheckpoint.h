#pragma once

#include <QVector>

namespace report {

// Where the paginator stood when a page began, enough to lay that page out again on its own: the
// row whose bands opened the page (-1 for the first page, the row count for the closing bands) and
// the paginator's state before that row's first band, running totals included. Replaying that one
// row from this state reaches the page exactly as the full pass did.
struct PageCheckpoint
{
    int row = -1;
    int page = -1;        // the page that row began on (from 0); -1 before the first page
    int breakLevel = 0;   // outermost group level that starts at the row
    int openGroups = 0;   // group levels whose header is printed and whose footer is not yet
    double y = 0;         // where the next band goes on `page`, in millimetres
    bool bodyEmpty = true;
    QVector<double> totals; // TotalAccumulator's sums, level after level
};

} // namespace report
