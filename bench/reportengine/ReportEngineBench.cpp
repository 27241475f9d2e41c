// Produces the largest layouts from 50,000 synthetic rows and prints how long pagination and the
// PDF export take, the peak memory and the file size.
// Usage: talvo_reportengine_bench [rows] [dir] [layout,layout...] (the PDFs are kept in `dir` when given).

#include "BenchRows.h"

#include "report/layouts/ReportLayoutSet.h"
#include "reportengine/PdfExporter.h"
#include "reportengine/VectorRowSource.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include "../BenchUsage.h"

using bench::cpuMs;
using bench::peakMemory;
using bench::syntheticRows;

// Paginates each layout and then writes its PDF, with both steps timed apart. Arguments are
// positional, so naming layouts requires giving the row count and folder first. The first export
// that fails ends the run with exit code 1.
int main(int argc, char **argv)
{
    if (benchAnswersHelp(argc, argv,
                         "Uso: talvo_reportengine_bench [LINHAS] [PASTA] [LAYOUT,LAYOUT...]\n"
                         "  LINHAS  linhas sintéticas paginadas (50000)\n"
                         "  PASTA   onde os PDFs ficam (sem ela, numa pasta temporária apagada ao fim)\n"
                         "  LAYOUT  os layouts medidos (ppReport_FOM,ppReport_FAnalitico,ppReport_OAnalitico,ppReport_OM)\n"))
        return 0;
    // Has to come before the QGuiApplication, which picks its platform plugin when constructed;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QGuiApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so such an argument runs with one row.
    const int rowCount = argc > 1 ? std::max(1, atoi(argv[1])) : 50000;
    QTemporaryDir temp;
    const QString folder = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temp.path();

    report::LayoutServices services;
    services.usuario = [] { return QStringLiteral("BENCH"); };
    services.logotipoEmpresa = [] {
        QImage logo(600, 200, QImage::Format_RGB32);
        // A new QImage has uninitialised pixels; the fill gives them a defined colour.
        logo.fill(Qt::darkBlue);
        return std::optional<QImage>(logo);
    };
    report::ReportLayoutSet layouts(services);
    // Built once, outside the timers, and shared by the layouts, so row creation is not in their
    // figures.
    const auto rows = syntheticRows(rowCount);
    std::printf("%d rows; peak memory after building them: %s\n", rowCount, qPrintable(peakMemory()));
    std::printf("%-22s %6s %18s %18s %10s %13s\n", "layout", "pages", "paginate ms (cpu)", "pdf ms (cpu)",
                "pdf size", "peak memory");

    const QStringList names = argc > 3 ? QString::fromLocal8Bit(argv[3]).split(u',')
                                       : QStringList{"ppReport_FOM", "ppReport_FAnalitico", "ppReport_OAnalitico",
                                                     "ppReport_OM"};
    for (const QString &name : names) {
        report::ReportLayout &layout = layouts.layout(name);
        layout.setRowSource(rows);
        QElapsedTimer timer;
        timer.start();
        // Processor time covers user and system time of all the process's threads, so it can
        // exceed the elapsed time beside it.
        qint64 cpu = cpuMs();
        layout.report().generate();
        const qint64 paginateMs = timer.elapsed();
        const qint64 paginateCpu = cpuMs() - cpu;

        const QString file = folder + u'/' + name + QStringLiteral(".pdf");
        timer.restart();
        cpu = cpuMs();
        QString error;
        if (!report::PdfExporter::exportToFile(layout.report(), file, {}, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(name), qPrintable(error));
            return 1;
        }
        const qint64 pdfMs = timer.elapsed();
        const qint64 pdfCpu = cpuMs() - cpu;
        // The peak is the process's high-water mark and is not reset between layouts. If one
        // layout reaches 900 MB and the next needs only 400, the second line still shows 900, so
        // the order of the names affects this column.
        std::printf("%-22s %6d %9lld (%6lld) %9lld (%6lld) %7.1f MB %13s\n", qPrintable(name),
                    layout.report().pageCount(), paginateMs, paginateCpu, pdfMs, pdfCpu,
                    QFileInfo(file).size() / 1048576.0, qPrintable(peakMemory()));
        // Shows each finished line at once even when the output goes to a file or pipe, where
        // stdout is normally buffered in blocks.
        std::fflush(stdout);
    }
    return 0;
}
