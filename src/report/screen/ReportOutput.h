#pragma once

#include <functional>

class QWidget;
class TF_Preview;

namespace db {
class Query;
}

namespace report {

class ReportLayout;

enum class ReportDevice { Screen, Printer };

// Where a run sends the chosen layout once its query is open: the preview window or the printer on
// screen; files in the batch mode. The query is the one the layout reads, still open.
using ReportOutput = std::function<void(ReportLayout &layout, db::Query &query, ReportDevice device, QWidget *owner)>;

// The screen's own output: "Screen" shows the report in a preview window owned by `owner` and
// released when it closes (also on failure); "Printer" goes through the print dialog, which offers
// printing to a PDF file.
void showOrPrint(ReportLayout &layout, db::Query &query, ReportDevice device, QWidget *owner);

// The export kinds a report's preview offers (the workbook, PDF and CSV of this run), with "Incluir
// gráfico" among the choices.
void offerExports(TF_Preview &preview, ReportLayout &layout, db::Query &query);

} // namespace report
