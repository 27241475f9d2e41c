#include "PrintDialogStep.h"

#include <QPrintDialog>
#include <QPrinter>

namespace preview {

bool showPrintDialog(QPrinter &printer, const PrintOffer &offer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile
                                                       | QAbstractPrintDialog::PrintPageRange
                                                       | QAbstractPrintDialog::PrintShowPageSize;
    if (offer.currentPage > 0)
        options |= QAbstractPrintDialog::PrintCurrentPage;
    dialog.setOptions(options);
    dialog.setMinMax(1, qMax(1, offer.pageCount));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace preview
