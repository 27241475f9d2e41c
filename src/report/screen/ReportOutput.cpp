#include "ReportOutput.h"

#include "framework/LibraryApplication.h"
#include "framework/preview/ReportPrinter.h"
#include "framework/preview/U_Preview.h"
#include "report/layouts/ReportLayout.h"

namespace report {

void showOrPrint(ReportLayout &layout, db::Query &, ReportDevice device, QWidget *owner)
{
    if (device == ReportDevice::Printer) {
        preview::ReportPrinter printer;
        printer.print(layout.report(), owner);
        return;
    }
    auto *preview = new TF_Preview(owner);
    struct Release
    {
        TF_Preview *window;
        ~Release() { LibraryApplication::release(window); }
    } release{preview};
    preview->Execute(layout.report());
}

} // namespace report
