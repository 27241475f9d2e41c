/*
 * Sends a finished layout either to the printer or to a preview window. For the preview, the
 * export kinds and the line detail are attached before Execute, and the window held in the global
 * F_Preview is released when the function is left.
 */
#include "ReportOutput.h"

#include "LineSlice.h"
#include "ReportExportFormats.h"
#include "ReportLineDetail.h"
#include "ScreenFilters.h"
#include "U_RConsumoObjetoCusto.h"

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
    // Comes after the release guard is in place, so a failure while the window is being set up
    // frees it too.
    offerExports(*F_Preview, layout, query);
    // A summary's lines open their documents, with the filters of the screen that ran it.
    if (const auto *screen = qobject_cast<const TF_RConsumoObjetoCusto *>(owner);
        screen && LineSlice::detailableLayout(layout.name()))
        F_Preview->setLineDetail(std::make_shared<ReportLineDetail>(layout.report(), ScreenFilters::read(*screen)));
    F_Preview->Execute(layout.report());
}

void offerExports(TF_Preview &preview, ReportLayout &layout, db::Query &query)
{
    // One flag is shared by the export choices, which receive it to change, and the formats, which
    // only read it. It starts false, so exports carry no chart until it is set.
    const auto includeChart = std::make_shared<bool>(false);
    preview.reportExport().offerChart(includeChart);
    preview.setExportFormats(reportExportFormats(layout, query, includeChart));
}

} // namespace report
