// Figures of the preview on a thousand-page report: time until the first page is on screen, time
// to turn pages, memory while every page is viewed, and printing all pages to a PDF file.
#include "DisplayListSource.h"
#include "framework/TNumEdit.h"
#include "framework/preview/PageViewer.h"
#include "framework/preview/U_Preview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <unistd.h>
#include "../BenchUsage.h"

namespace {

// Resident memory of the process in megabytes.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0) : -1;
}

// Counts the pages the viewer draws, so the clock stops when the first one is on screen.
class CountingSource : public DisplayListSource
{
public:
    using DisplayListSource::DisplayListSource;
    void paintPage(int pageIndex, QPainter &painter, const QRectF &target) const override
    {
        DisplayListSource::paintPage(pageIndex, painter, target);
        if (painted++ == 0 && clock)
            firstPaintMs = clock->elapsed();
    }
    bool generate(const report::PageProgress &progress = {}) override
    {
        generateStartMs = clock ? clock->elapsed() : -1;
        return DisplayListSource::generate(progress);
    }
    qint64 generateStartMs = -1;
    mutable int painted = 0;
    mutable qint64 firstPaintMs = -1;
    const QElapsedTimer *clock = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    if (benchAnswersHelp(argc, argv,
                         "Uso: bench_preview [PÁGINAS]\n"
                         "  PÁGINAS páginas do relatório sintético mostrado na visualização (1000)\n"))
        return 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QApplication app(argc, argv);
    const int pages = argc > 1 ? std::atoi(argv[1]) : 1000;

    // The font database loads on the first text drawn; in the library the report screen has done
    // that long before a preview opens, so it is kept out of the figures.
    {
        QImage warmUp(200, 50, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&warmUp);
        painter.setFont(QFont(QStringLiteral("Liberation Sans")));
        painter.drawText(10, 20, QStringLiteral("Página"));
        QWidget probe;
        probe.show();
        QCoreApplication::processEvents();
    }

    CountingSource source(pages);
    TF_Preview form;
    form.setReport(source);
    form.resize(1280, 900);

    QElapsedTimer clock;
    source.clock = &clock;
    clock.start();
    form.show();
    while (!(form.Executed() && source.isGenerated()) && clock.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const qint64 generatedMs = clock.elapsed();
    std::printf("pages: %d\n", source.pageCount());
    std::printf("generation started: %lld ms after the window was shown\n",
                static_cast<long long>(source.generateStartMs));
    std::printf("first page drawn on screen: %lld ms after the window was shown\n",
                static_cast<long long>(source.firstPaintMs));
    std::printf("whole report generated: %lld ms after the window was shown\n", static_cast<long long>(generatedMs));
    const double afterFirstPage = residentMb();

    // Turn every page with Page Down, drawing each one, at page width.
    clock.restart();
    const int stepsPerPage = 20;
    int keys = 0;
    for (; keys < pages * stepsPerPage && form.ppViewer1->absolutePageNo() < pages; ++keys) {
        QTest::keyClick(form.NumEdit1, Qt::Key_PageDown);
        form.ppViewer1->viewport()->repaint();
    }
    const qint64 viewAllMs = clock.elapsed();
    std::printf("Page Down through the report: up to page %d, pages drawn %d, %d keys in %lld ms "
                "(%.2f ms per key, %.2f ms per page)\n",
                form.ppViewer1->absolutePageNo(), source.painted, keys, static_cast<long long>(viewAllMs),
                double(viewAllMs) / qMax(1, keys), double(viewAllMs) / qMax(1, source.painted));
    const double afterAllPages = residentMb();
    std::printf("resident memory: %.1f MB after the first page, %.1f MB after viewing all pages\n",
                afterFirstPage, afterAllPages);

    // Scrolling inside one page at 150% draws nothing again.
    form.ppViewer1->setZoomPercentage(150);
    const int drawnBefore = source.painted;
    clock.restart();
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(form.NumEdit1, i % 100 < 50 ? Qt::Key_Down : Qt::Key_Up);
        form.ppViewer1->viewport()->repaint();
    }
    std::printf("200 line scrolls at 150%%: %lld ms, pages drawn again %d\n",
                static_cast<long long>(clock.elapsed()), source.painted - drawnBefore - 1);

    QTemporaryDir temp;
    const QString pdf = temp.filePath(QStringLiteral("bench.pdf"));
    form.ppViewer1->printer().setSuggestedFileName(pdf);
    form.ppViewer1->printer().setDialogStep([](QPrinter &, const preview::PrintOffer &, QWidget *) { return true; });
    clock.restart();
    form.ppViewer1->print();
    std::printf("PDF of %d pages: %lld ms, %.1f MB\n", pages, static_cast<long long>(clock.elapsed()),
                QFileInfo(pdf).size() / (1024.0 * 1024.0));
    std::printf("resident memory after printing: %.1f MB\n", residentMb());
    return 0;
}
