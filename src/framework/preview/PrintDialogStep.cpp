/*
 * Runs the modal print dialog on the caller's printer and tells whether it was accepted. The offer
 * is put into the dialog before exec; afterwards the printer carries the user's settings, and the
 * chart answer goes back through the offer's pointer.
 */
#include "PrintDialogStep.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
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
    // With no pages the upper end is raised to 1, so the range never becomes 1 to 0.
    dialog.setMinMax(1, qMax(1, offer.pageCount));
    // On a printer the dialog would make up a file of its own for "print to file": offer ours.
    if (printer.outputFormat() == QPrinter::NativeFormat && !offer.suggestedFile.isEmpty())
        if (auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename")))
            file->setText(offer.suggestedFile);
    // Stays null when no chart is offered, which the check after exec relies on.
    QCheckBox *chart = nullptr;
    if (offer.includeChart) {
        // Has no parent here because setOptionTabs passes ownership to the dialog; the window
        // title serves as the tab's caption.
        auto *tab = new QWidget;
        tab->setWindowTitle(QStringLiteral("Gráfico"));
        chart = new QCheckBox(QStringLiteral("Incluir gráfico"), tab);
        chart->setObjectName(QStringLiteral("ckIncluirGrafico"));
        chart->setToolTip(QStringLiteral("Imprime os gráficos numa página após a última"));
        chart->setChecked(*offer.includeChart);
        // The tab is otherwise empty: say what the box adds, since a tooltip is easy to miss.
        auto *what = new QLabel(QStringLiteral("Acrescenta, após a última página do relatório, uma página com "
                                               "os gráficos de valor por grupo e por mês, numerada em sequência."),
                                tab);
        what->setWordWrap(true);
        what->setEnabled(false);
        auto *column = new QVBoxLayout(tab);
        column->addWidget(chart);
        column->addWidget(what);
        column->addStretch(1);
        dialog.setOptionTabs({tab});
    }
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Reached only after acceptance, so cancelling leaves the caller's value as it was.
    if (chart)
        *offer.includeChart = chart->isChecked();
    return true;
}

} // namespace preview
