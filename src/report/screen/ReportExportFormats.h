#pragma once

#include "framework/preview/ExportFormat.h"

#include <QVector>

namespace db {
class Query;
}

namespace report {

class ReportLayout;

// What the preview's "Exporta" saves of a run: the layout as a workbook with its groups and totals
// (the default), its pages as PDF, and the report query's rows as CSV. `query` is the open query
// the layout reads; both must outlive the preview.
QVector<preview::ExportFormat> reportExportFormats(ReportLayout &layout, db::Query &query);

} // namespace report
