// The spreadsheet export against the PDF export of the same report, and the preview's text search
// over twelve thousand pages. Prints, per layout and row count, the time and the memory each export
// takes above what the rows already hold (the workbook streams, so its share stays flat as the rows
// grow), then, per text new to the search, the time to its first occurrence from the first page and
// to every occurrence among all the pages (the goal: within a second), and what reading the pages
// themselves, without the text index kept while generating, would cost per page.
// Usage: talvo_export_search_bench [rows,rows...] [layout,layout...] [pages]

#include "BenchRows.h"

#include "framework/preview/PreviewSearch.h"
#include "report/layouts/ReportLayoutSet.h"
#include "reportengine/PageTextIndex.h"
#include "reportengine/PdfExporter.h"
#include "reportengine/TextSearch.h"
#include "reportengine/XlsxExporter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include "../BenchUsage.h"

namespace {

struct Figure
{
    qint64 ms = 0;
    qint64 cpu = 0;
    qint64 extraKb = 0; // peak resident size above the size before the export
    double mb = 0;
};

template <typename Work>
Figure measure(const QString &file, Work work)
{
    bench::resetPeak();
    const qint64 before = bench::residentKb();
    QElapsedTimer timer;
    timer.start();
    const qint64 cpu = bench::cpuMs();
    if (!work()) {
        std::fprintf(stderr, "falhou: %s\n", qPrintable(file));
        std::exit(1);
    }
    return {timer.elapsed(), bench::cpuMs() - cpu, bench::peakKb() - before, QFileInfo(file).size() / 1048576.0};
}

} // namespace

int main(int argc, char **argv)
{
    if (benchAnswersHelp(argc, argv,
                         "Uso: talvo_export_search_bench [LINHAS,LINHAS...] [LAYOUT,LAYOUT...]\n"
                         "  LINHAS quantidades de linhas sintéticas exportadas (10000,50000,100000)\n"
                         "  LAYOUT os layouts medidos (ppReport_FOM,ppReport_FAnalitico)\n"))
        return 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QGuiApplication app(argc, argv);
    QList<int> counts{10000, 50000, 100000};
    if (argc > 1) {
        counts.clear();
        for (const QString &n : QString::fromLocal8Bit(argv[1]).split(u','))
            counts.append(n.toInt());
    }
    const QStringList names = argc > 2 ? QString::fromLocal8Bit(argv[2]).split(u',')
                                       : QStringList{"ppReport_FOM", "ppReport_FAnalitico"};
    QTemporaryDir temp;
    report::LayoutServices services;
    services.usuario = [] { return QStringLiteral("BENCH"); };

    std::printf("%-20s %7s | %18s %10s %9s | %18s %10s %9s\n", "layout", "rows", "pdf ms (cpu)", "pdf +mem",
                "pdf size", "xlsx ms (cpu)", "xlsx +mem", "xlsx size");
    for (int count : counts) {
        const auto rows = bench::syntheticRows(count);
        for (const QString &name : names) {
            // A fresh set each time: the PDF's pages must not linger into the workbook's figures.
            report::ReportLayoutSet layouts(services);
            report::ReportLayout &layout = layouts.layout(name);
            layout.setRowSource(rows);
            const QString pdf = temp.filePath(name + ".pdf");
            const QString xlsx = temp.filePath(name + ".xlsx");
            const Figure x = measure(xlsx, [&] { return report::XlsxExporter::exportToFile(layout.report(), xlsx); });
            // As the batch mode does: lay the pages out, then write them.
            const Figure p = measure(pdf, [&] {
                return layout.report().generate() && report::PdfExporter::exportToFile(layout.report(), pdf);
            });
            std::printf("%-20s %7d | %9lld (%6lld) %7lld KB %6.1f MB | %9lld (%6lld) %7lld KB %6.1f MB\n",
                        qPrintable(name), count, p.ms, p.cpu, p.extraKb, p.mb, x.ms, x.cpu, x.extraKb, x.mb);
            std::fflush(stdout);
        }
    }

    // Search: enough rows of the summary layout for the pages asked.
    const int pagesWanted = argc > 3 ? std::max(1, QString::fromLocal8Bit(argv[3]).toInt()) : 12000;
    report::ReportLayoutSet layouts(services);
    report::ReportLayout &layout = layouts.layout("ppReport_FOM");
    int rowCount = 50000;
    qint64 generateMs = 0;
    for (;;) {
        layout.setRowSource(bench::syntheticRows(rowCount));
        QElapsedTimer timer;
        timer.start();
        layout.report().generate();
        generateMs = timer.elapsed();
        if (layout.report().pageCount() >= pagesWanted)
            break;
        rowCount = int(qint64(rowCount) * pagesWanted / std::max(1, layout.report().pageCount())) + 1000;
    }
    const report::BandReport &pages = layout.report();
    qint64 texts = 0;
    for (int p = 0; p < pages.pageCount(); ++p)
        texts += pages.page(p)->texts.size();
    std::printf("\nsearch over %d pages (%lld texts, generated in %lld ms with their index of %.1f MB):\n",
                pages.pageCount(), texts, generateMs, pages.textIndex()->byteSize() / 1048576.0);
    const QString lastObject = QStringLiteral("objeto de custo %1").arg((rowCount - 1) / 250, 4, 10, QLatin1Char('0'));
    for (const QString &needle : {lastObject, QStringLiteral("material de consumo"), QStringLiteral("inexistente")}) {
        preview::PreviewSearch search;
        search.setPages(&pages);
        QElapsedTimer timer;
        timer.start();
        // As the preview does it: a few pages at a time, the first occurrence shown when found.
        search.start(needle, 1, 0);
        qint64 firstMs = -1;
        int firstPage = 0;
        while (search.isRunning())
            if (const auto found = search.advance(16)) {
                firstMs = timer.elapsed();
                firstPage = found->page + 1;
            }
        const qint64 ms = timer.elapsed();
        std::printf("  \"%s\": %d occurrences, first on page %d after %lld ms, all in %lld ms\n", qPrintable(needle),
                    search.count(), firstPage, firstMs, ms);
    }
    // Without the index each page is laid out again to be read.
    {
        const int sample = std::min(200, pages.pageCount());
        QElapsedTimer timer;
        timer.start();
        int read = 0;
        for (int p = 0; p < sample; ++p)
            read += int(pages.page(pages.pageCount() - 1 - p)->texts.size() > 0);
        const double perPage = double(timer.elapsed()) / std::max(1, read);
        std::printf("  reading pages instead: %.2f ms a page, %.1f s for all %d\n", perPage,
                    perPage * pages.pageCount() / 1000.0, pages.pageCount());
    }
    return 0;
}
