#pragma once

#include <functional>

#include "PrintDialogStep.h"

#include <QString>

#include <vector>

class QPrinter;
class QWidget;

namespace report { class PageSource; }

namespace preview {

// Prints a report: asks through the print dialog for the printer (the system's default printer
// when there is one, else a PDF file), the pages and the file, then draws each chosen page straight
// from the report, showing the page being printed with a way to cancel. The preview window and the
// report run both print through it.
class ReportPrinter
{
public:
    ReportPrinter();

    void setDialogStep(PrintDialogStep step) { m_dialogStep = std::move(step); }
    // The file offered when printing to a file, in place of the one named after the report.
    void setSuggestedFileName(const QString &path) { m_suggestedFileName = path; }
    // The file offered for `source`: the one set above, else the report's document name (or
    // "Relatorio") with ".pdf", in the folder the export's rule picks (ExportFileName).
    QString suggestedFileFor(const report::PageSource &source) const;
    // How long a run goes before its progress window appears.
    void setProgressDelayMs(int ms) { m_progressDelayMs = ms; }
    // Offers "Incluir gráfico": a report of the band engine then prints its page of charts after its
    // last page whenever the last page is printed.
    void setChartOffered(bool offered) { m_chartOffered = offered; }

    // Generates the report first when that has not happened. `currentPage` (from 1) is offered as
    // a choice when given. Returns false when the user cancelled the dialog or the run; a
    // cancelled print to a file leaves no file behind. Throws when the printer cannot start.
    bool print(report::PageSource &source, QWidget *parent = nullptr, int currentPage = 0);
    // Runs once the user has confirmed the print dialog, just before the first page is printed.
    void setOnPrinting(std::function<void()> step) { m_onPrinting = std::move(step); }

    // The pages (from 0) the printer's range asks for, in printing order.
    static std::vector<int> chosenPages(const QPrinter &printer, int pageCount, int currentPage);

private:
    bool printPages(report::PageSource &source, QPrinter &printer, const std::vector<int> &pages,
                    QWidget *parent);

    PrintDialogStep m_dialogStep;
    QString m_suggestedFileName;
    int m_progressDelayMs = 400;
    bool m_chartOffered = false;
    std::function<void()> m_onPrinting;
};

} // namespace preview
