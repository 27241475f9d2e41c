#include "ReportDrillDown.h"

#include "ReportOutput.h"
#include "ScreenFilters.h"
#include "U_RConsumoObjetoCusto.h"

#include "framework/EAbort.h"
#include "framework/FailureCapture.h"
#include "framework/LibraryApplication.h"
#include "framework/ScreenPermission.h"
#include "framework/preview/U_Preview.h"
#include "report/layouts/ReportLayout.h"

#include <QPointer>

#include <stdexcept>

namespace report {

void ReportDrillDown::run(const DrillDownRequest &request, QWidget *over, const ReportOutput &output)
{
    QString refusal;
    TF_RConsumoObjetoCusto screen;
    screen.setMessageSink([&refusal](QMessageBox::Icon, const QString &text, QWidget *) { refusal = text; });
    screen.setWaitOwner(over);
    const QString title = request.title;
    screen.setReportOutput([&](ReportLayout &layout, db::Query &query, ReportDevice device, QWidget *owner) {
        if (output)
            output(layout, query, device, owner);
        else
            showOver(layout, query, title, over);
    });
    {
        // Handlers reached through signals while the filters are typed report here, not to a dialog.
        FailureCapture capture;
        screen.FormShow();
        if (!ScreenPermission::allows(QStringLiteral("print"), screen.objectName()))
            throw std::runtime_error("Usuário sem permissão para imprimir este relatório.");
        ScreenFilters::type(request.filters, screen);
        capture.rethrowIfFailed();
    }
    try {
        screen.B_VisualizaClick(nullptr);
    } catch (const EAbort &) {
        // A validation the user would have seen on the screen: said in the error dialog instead,
        // since the screen is not on view. A cancel ends as quietly as any report's.
        if (!refusal.isEmpty())
            throw std::runtime_error(refusal.toStdString());
        throw;
    }
}

void ReportDrillDown::showOver(ReportLayout &layout, db::Query &query, const QString &title, QWidget *over)
{
    QPointer<TF_Preview> window = new TF_Preview(over);
    // Released when it closes, also when Execute fails; the preview it opened over is not touched,
    // but takes the keys again (without a window manager nothing else gives them back).
    struct Release
    {
        QPointer<TF_Preview> &window;
        QPointer<QWidget> over;
        ~Release()
        {
            LibraryApplication::release(window);
            if (over)
                over->activateWindow();
        }
    } release{window, over};
    window->setObjectName(QStringLiteral("F_PreviewDetalhe"));
    window->setWindowTitle(title);
    offerExports(*window, layout, query);
    window->Execute(layout.report());
}

} // namespace report
