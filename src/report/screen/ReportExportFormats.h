#pragma once

#include "framework/preview/ExportFormat.h"

#include <QVector>

#include <memory>

namespace db {
class Query;
}

namespace report {

class ReportLayout;

// What the preview's "Exporta" saves of a run: the layout as a workbook with its groups and totals
// (the default), its pages as PDF, and the report query's rows as CSV. `query` is the open query
// the layout reads; both must outlive the preview. While `includeChart` holds true, the PDF gets the
// page of charts after its last page and the workbook its sheet "Gráfico".
QVector<preview::ExportFormat> reportExportFormats(ReportLayout &layout, db::Query &query,
                                                   std::shared_ptr<const bool> includeChart = {});

} // namespace report
