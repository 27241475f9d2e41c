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
        printer.print(layout.report(), owner);
        return;
    }
    F_Preview = new TF_Preview(owner);
    // Released through the reference, also when Execute fails.
    struct Release
    {
        ~Release() { LibraryApplication::release(F_Preview); }
    } release;
    F_Preview->setExportFormats(reportExportFormats(layout, query));
    F_Preview->Execute(layout.report());
}

} // namespace report
