#include "ReportOutput.h"

#include "ReportExportFormats.h"

#include "framework/LibraryApplication.h"
#include "framework/preview/ReportPrinter.h"
#include "framework/preview/U_Preview.h"
#include "report/layouts/ReportLayout.h"

namespace report {

void showOrPrint(ReportLayout &layout, db::Query &query, ReportDevice device, QWidget *owner)
{
    if (device == ReportDevice::Printer) {
        preview::ReportPrinter printer;
        printer.setChartOffered(true);
        printer.print(layout.report(), owner);
        return;
    }
    F_Preview = new TF_Preview(owner);
    // Released through the reference, also when Execute fails.
    struct Release
    {
        ~Release() { LibraryApplication::release(F_Preview); }
    } release;
    const auto includeChart = std::make_shared<bool>(false);
    F_Preview->reportExport().offerChart(includeChart);
    F_Preview->setExportFormats(reportExportFormats(layout, query, includeChart));
    F_Preview->Execute(layout.report());
}

} // namespace report
