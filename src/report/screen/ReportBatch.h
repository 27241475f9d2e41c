#pragma once

#include "ReportBatchFilters.h"
#include "ReportRunResult.h"

#include <QString>

namespace report {

// The report without a user: a screen that is never shown takes the filters through the same
// fields and exit steps as a user's typing would, runs the same report run, and writes the chosen
// layout to a PDF file and/or a workbook (.xlsx, with the layout's groups and totals) and, when
// asked, its rows to a CSV file. Validation messages are recorded
// instead of shown, so nothing waits for a click.
class ReportBatch
{
public:
    // At least one of `pdfFile` and `xlsxFile` must be given; an empty name writes no such file.
    static ReportRunResult run(const ReportBatchFilters &filters, const QString &pdfFile, const QString &csvFile,
                               const QString &xlsxFile = {});
};

} // namespace report
