#include "PrintDialogStep.h"

#include <QLineEdit>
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
    // On a printer the dialog would make up a file of its own for "print to file": offer ours.
    if (printer.outputFormat() == QPrinter::NativeFormat && !offer.suggestedFile.isEmpty())
        if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
            file->setText(offer.suggestedFile);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace preview
