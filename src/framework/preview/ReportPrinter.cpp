#include "ReportPrinter.h"

#include "ExportFileName.h"
#include "ReportProgress.h"
#include "reportengine/BandReport.h"
#include "reportengine/ChartedReport.h"
#include "reportengine/PageSource.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <stdexcept>

namespace preview {

namespace {

QPageLayout layoutFor(QSizeF pageSizeMm)
{
    const bool landscape = pageSizeMm.width() > pageSizeMm.height();
    const QSizeF portrait = landscape ? pageSizeMm.transposed() : pageSizeMm;
    // The layouts carry their own margins: the printer draws the whole sheet.
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

// Each page starts from a clean painter, also after a page that failed half-way.
struct PainterStateSaver
{
    QPainter &painter;
    explicit PainterStateSaver(QPainter &p) : painter(p) { painter.save(); }
    ~PainterStateSaver() { painter.restore(); }
};

bool hasPrinter(const QPrinter &printer)
{
    return printer.outputFormat() == QPrinter::NativeFormat && !printer.printerName().isEmpty();
}

} // namespace

ReportPrinter::ReportPrinter()
    : m_dialogStep(showPrintDialog)
{
}

QString ReportPrinter::suggestedFileFor(const report::PageSource &source) const
{
    if (!m_suggestedFileName.isEmpty())
        return m_suggestedFileName;
    return ExportFileName::suggestedForUser(source.documentName(), QStringLiteral("pdf"));
}

bool ReportPrinter::print(report::PageSource &source, QWidget *parent, int currentPage)
{
    if (!source.isGenerated() && !source.isStopped()) { // a stopped report prints the pages it has
        ReportProgress progress(parent, QStringLiteral("Gerando a página %1..."), 0, m_progressDelayMs);
        if (!source.generate(progress.callback()))
            return false;
    }
    const int pageCount = source.pageCount();
    if (pageCount <= 0)
        return false;

    // A new printer stands on the system's default printer when there is one: the report goes to
    // paper unless the user picks a file. Without a printer the dialog opens on the PDF file.
    const QString file = suggestedFileFor(source);
    QPrinter printer(QPrinter::HighResolution);
    if (!hasPrinter(printer))
        printer.setOutputFileName(file);
    printer.setDocName(QFileInfo(file).completeBaseName());
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(source.pageSizeMm(0)));
    const int offeredPage = (currentPage >= 1 && currentPage <= pageCount) ? currentPage : 0;
    bool includeChart = false;
    if (!m_dialogStep(printer, PrintOffer{pageCount, offeredPage, file, m_chartOffered ? &includeChart : nullptr},
                      parent))
        return false;

    std::vector<int> pages = chosenPages(printer, pageCount, offeredPage);
    if (pages.empty())
        return false;
    if (m_onPrinting)
        m_onPrinting();
    auto *band = dynamic_cast<report::BandReport *>(&source);
    if (!includeChart || !band)
        return printPages(source, printer, pages, parent);
    // The page of charts follows each printing of the last page (every copy of it).
    report::ChartedReport charted(*band);
    if (charted.pageCount() > pageCount)
        for (auto it = pages.begin(); it != pages.end(); ++it)
            if (*it == pageCount - 1)
                it = pages.insert(it + 1, pageCount);
    return printPages(charted, printer, pages, parent);
}

std::vector<int> ReportPrinter::chosenPages(const QPrinter &printer, int pageCount, int currentPage)
{
    int first = 1;
    int last = pageCount;
    switch (printer.printRange()) {
    case QPrinter::PageRange:
        first = qMax(1, printer.fromPage());
        last = printer.toPage() > 0 ? qMin(pageCount, printer.toPage()) : pageCount;
        break;
    case QPrinter::CurrentPage:
        first = last = currentPage;
        break;
    case QPrinter::AllPages:
    case QPrinter::Selection:
        break;
    }
    std::vector<int> pages;
    if (first < 1 || first > last)
        return pages;
    for (int page = first; page <= last; ++page)
        pages.push_back(page - 1);
    if (printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());

    // A PDF file (and some printers) cannot repeat pages by themselves: the copies are drawn here.
    const int copies = printer.supportsMultipleCopies() ? 1 : qMax(1, printer.copyCount());
    if (copies == 1)
        return pages;
    std::vector<int> repeated;
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy)
            repeated.insert(repeated.end(), pages.begin(), pages.end());
    } else {
        for (int page : pages)
            repeated.insert(repeated.end(), copies, page);
    }
    return repeated;
}

bool ReportPrinter::printPages(report::PageSource &source, QPrinter &printer,
                               const std::vector<int> &pages, QWidget *parent)
{
    const QString fileName = printer.outputFileName();
    QPainter painter;
    if (!painter.begin(&printer)) {
        throw std::runtime_error(
            QStringLiteral("Não foi possível iniciar a impressão%1.")
                .arg(fileName.isEmpty() ? QString() : QStringLiteral(" no arquivo \"%1\"").arg(fileName))
                .toStdString());
    }

    ReportProgress progress(parent, QStringLiteral("Imprimindo a página %1 de %2..."),
                            int(pages.size()), m_progressDelayMs);
    const QRectF sheet(QPointF(0, 0),
                       printer.pageLayout().fullRectPixels(printer.resolution()).size());
    // Whatever reached the file before a cancel or a failure is not a document anyone asked for.
    auto discard = [&] {
        painter.end();
        if (!fileName.isEmpty())
            QFile::remove(fileName);
    };
    try {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (!progress.step(int(i) + 1)) {
                printer.abort();
                discard();
                return false;
            }
            if (i > 0)
                printer.newPage();
            const PainterStateSaver saved(painter);
            source.paintPage(pages[i], painter, sheet);
        }
    } catch (...) {
        discard();
        throw;
    }
    painter.end();
    return true;
}

} // namespace preview
