#pragma once

#include "PageSource.h"

#include <QString>

namespace report {

class BandReport;
struct ChartData;

// Writes a report to an .xlsx workbook with its groups, subtotals and grand total (see
// XlsxSheetWriter), streaming: rows go to disk as they are written, so memory stays flat however
// long the report. Like the PDF export, the file appears only when complete: a cancelled or failed
// export leaves whatever was there before untouched and no partial file behind.
class XlsxExporter
{
public:
    // `progress` hears the rows written so far and may cancel. Returns false when cancelled or
    // failed (`errorMessage` says why). With `chart`, a second sheet carries the charts (XlsxChartSheet).
    static bool exportToFile(BandReport &report, const QString &fileName, const PageProgress &progress = {},
                             QString *errorMessage = nullptr, const ChartData *chart = nullptr);
};

} // namespace report
