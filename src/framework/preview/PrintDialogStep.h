#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace preview {

// What the print dialog offers: pages 1..pageCount, and the page on screen when there is one.
struct PrintOffer
{
    int pageCount = 0;
    int currentPage = 0; // 0: no current page to offer
    QString suggestedFile; // offered when the user prints to a file instead of the printer
    bool *includeChart = nullptr; // when set, "Incluir gráfico" is offered and the answer goes there
};

// The step where the user chooses the printer, the pages and the file; false when cancelled.
// The printer arrives on the default printer, or with PDF output to the suggested file when there is
// no printer; the step leaves the choices in it.
// Tests put a step of their own in place of the modal dialog.
using PrintDialogStep = std::function<bool(QPrinter &printer, const PrintOffer &offer, QWidget *parent)>;

// The platform's print dialog, offering a page range, the current page and printing to a file.
bool showPrintDialog(QPrinter &printer, const PrintOffer &offer, QWidget *parent);

} // namespace preview
