#pragma once

#include "ChartData.h"

#include <QString>

struct lxw_workbook;

namespace report {

// The workbook's sheet "Gráfico": a small table of the chart data (the groups' values with their
// shares as formulas, and the value per month) and native charts whose series refer to its cells,
// so that a user who edits a value sees the charts follow.
class XlsxChartSheet
{
public:
    static QString sheetName() { return QStringLiteral("Gráfico"); }
    // Adds the sheet after the workbook's others. False, with the reason, when a part could not
    // be added.
    static bool add(lxw_workbook *workbook, const ChartData &data, QString *errorMessage = nullptr);

    // The first row (from 0) of the value table's bars and of the month table's months.
    static constexpr int barsRow = 3;
    static int monthsRow(const ChartData &data) { return barsRow + int(data.bars.size()) + 3; }
};

} // namespace report
