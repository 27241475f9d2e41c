// A double click on a summary line to the first page of its analytic report, on the scale-100 demo
// database's month (June 2026, the family summary with cost objects and materials). The summary is
// run once, as the screen runs it; then, each the median of several runs, from the point on the page
// to the moment the analytic report's first page is laid out (what the preview shows first):
//
//   material  one material line (its material, family and cost object fixed);
//   family    the first family's footer (every document of the family).
//
// Each figure covers finding the band under the point (the page laid out again), the slice's filters,
// the hidden screen's steps, staging, the analytic query and the first page.
//
// After the timings, one full run of each prints the figure the summary printed for the line and the
// analytic report's total, which should be equal.
//
// With --check P, every line, header and footer of the summary's first P pages is detailed in full as
// well, and those whose detail does not total their figure are listed.
//
// Usage: talvo_drilldown_bench [--runs N] [--check P] DIR   (DIR: a copy of the scale-100 database, which the
// staging of the cost objects writes to, e.g. a copy of bench-data/scale100)

#include "dataaccess/Database.h"
#include "hostdb/HostDatabase.h"
#include "report/layouts/ReportLayout.h"
#include "report/screen/LineSlice.h"
#include "report/screen/ReportDrillDown.h"
#include "report/screen/ScreenFilters.h"
#include "report/screen/U_RConsumoObjetoCusto.h"
#include "reportengine/BandReport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <exception>
#include <cstdio>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>
#include "../BenchUsage.h"

namespace {

double msSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

report::ReportBatchFilters june()
{
    report::ReportBatchFilters f;
    f.dataInicial = QStringLiteral("01/06/2026");
    f.dataFinal = QStringLiteral("30/06/2026");
    return f;
}

struct Spot
{
    int page = -1;
    QPointF mm;
};

// The first band of `kind` (and group) on `page`, scanning down its middle.
std::optional<Spot> find(const report::BandReport &report, int page, report::BandRef band)
{
    const QSizeF size = report.pageSizeMm(page);
    for (qreal y = 0; y < size.height(); y += 0.2)
        if (const auto hit = report.hitAt(page, {size.width() / 2, y}); hit && hit->band == band)
            return Spot{page, {size.width() / 2, y}};
    return std::nullopt;
}

// From the point to the first analytic page; the rest of the analytic report is not laid out.
double timeDrillDown(const report::BandReport &summary, const report::ReportBatchFilters &filters, const Spot &spot,
                     int *rows, QString *title)
{
    QElapsedTimer t;
    t.start();
    double firstPageMs = 0;
    const auto hit = summary.hitAt(spot.page, spot.mm);
    const auto request = report::LineSlice::request(*hit, *summary.printedRows(), filters);
    *title = request->title;
    report::ReportDrillDown::run(*request, nullptr, [&](report::ReportLayout &layout, db::Query &, report::ReportDevice,
                                                        QWidget *) {
        *rows = layout.report().rowSource() ? layout.report().rowSource()->rowCount() : 0;
        layout.report().generate([&](int page) {
            if (page == 1)
                firstPageMs = msSince(t);
            return page < 1;
        });
    });
    return firstPageMs;
}

// The text of `column` printed in the band at `spot`.
QString printedAt(const report::BandReport &report, int page, QPointF mm, const char *column)
{
    const auto hit = report.hitAt(page, mm);
    if (!hit)
        return {};
    for (const report::DisplayText &t : report.page(page)->texts)
        if (t.band == hit->band && t.source == QLatin1String(column) && hit->rectMm.contains(t.rectMm.center()))
            return t.text;
    return {};
}

// The analytic report of the line at `spot`, whole: its total as printed.
QString analyticTotal(const report::BandReport &summary, const report::ReportBatchFilters &filters, const Spot &spot)
{
    QString total;
    const auto request = report::LineSlice::request(*summary.hitAt(spot.page, spot.mm), *summary.printedRows(), filters);
    report::ReportDrillDown::run(*request, nullptr, [&](report::ReportLayout &layout, db::Query &, report::ReportDevice,
                                                        QWidget *) {
        report::BandReport &report = layout.report();
        report.generate();
        const int last = report.pageCount() - 1;
        for (qreal y = 0; y < 297 && total.isEmpty(); y += 0.2)
            if (const auto hit = report.hitAt(last, {100, y}); hit && hit->band.kind == report::BandRef::Kind::Summary)
                total = printedAt(report, last, {100, y}, "VALOR");
    });
    return total;
}

void check(const report::BandReport &summary, const report::ReportBatchFilters &filters, int pages)
{
    int agreed = 0, differed = 0, refused = 0;
    for (int page = 0; page < std::min(pages, summary.pageCount()); ++page) {
        QRectF last;
        for (qreal y = 0; y < 297; y += 0.2) {
            const auto hit = summary.hitAt(page, {100, y});
            if (!hit || hit->rectMm == last || !report::LineSlice::detailable(*hit))
                continue;
            last = hit->rectMm;
            // A header's figure is printed by its footer; headers are checked through their footers.
            if (hit->band.kind == report::BandRef::Kind::GroupHeader)
                continue;
            const QString line = printedAt(summary, page, {100, y}, "VALOR");
            QString total;
            try {
                total = analyticTotal(summary, filters, {page, {100, y}});
            } catch (const std::exception &e) {
                // The run's own refusals hold for a detail (the staging's accounting check).
                ++refused;
                std::printf("  refused: page %d: %s\n", page + 1, e.what());
                continue;
            }
            if (line == total) {
                ++agreed;
            } else {
                ++differed;
                const auto request = report::LineSlice::request(*hit, *summary.printedRows(), filters);
                std::printf("  differs: page %d %s line=%s analytic_total=%s\n", page + 1, qPrintable(request->title),
                            qPrintable(line), qPrintable(total));
            }
        }
    }
    std::printf("check: %d lines and footers agree, %d differ, %d refused\n", agreed, differed, refused);
}

void run(const QString &dir, int runs, int checkPages)
{
    sqlite3 *handle = hostdb::openSession(dir, QStringLiteral("ANA.SILVA"));
    {
        db::Database database;
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(handle);

        const report::ReportBatchFilters filters = june();
        TF_RConsumoObjetoCusto screen;
        screen.setReportOutput([&](report::ReportLayout &layout, db::Query &, report::ReportDevice, QWidget *) {
            QElapsedTimer t;
            t.start();
            report::BandReport &summary = layout.report();
            summary.generate();
            std::printf("summary %s: lines=%d pages=%d paginate_ms=%.0f\n", qPrintable(layout.name()),
                        summary.printedRows()->rowCount(), summary.pageCount(), msSince(t));
            using Kind = report::BandRef::Kind;
            const std::optional<Spot> material = find(summary, 0, {Kind::Detail, -1});
            // The first family ends where the second begins, or on the page before.
            std::optional<Spot> family;
            for (const report::GroupMark &mark : summary.groupMarks())
                if (mark.level == 0 && mark.page > 0) {
                    for (int page = std::max(0, mark.page - 1); page <= mark.page && !family; ++page)
                        family = find(summary, page, {Kind::GroupFooter, 0});
                    break;
                }
            if (!material || !family) {
                std::printf("no line found\n");
                return;
            }
            for (const auto &[name, spot, goalMs] :
                 {std::tuple{"material", *material, 300.0}, std::tuple{"family", *family, 1000.0}}) {
                std::vector<double> ms;
                int rows = 0;
                QString title;
                for (int i = 0; i < runs; ++i) {
                    // The bands of the page pointed at are kept: each run finds them afresh.
                    summary.hitAt(spot.page == 0 ? 1 : 0, {100, 100});
                    ms.push_back(timeDrillDown(summary, filters, spot, &rows, &title));
                }
                std::printf("%-8s page=%d rows=%d first_page_ms=%.0f (goal %.0f) line=%s analytic_total=%s | %s\n",
                            name, spot.page + 1, rows, median(ms), goalMs,
                            qPrintable(printedAt(summary, spot.page, spot.mm, "VALOR")),
                            qPrintable(analyticTotal(summary, filters, spot)), qPrintable(title));
            }
            if (checkPages > 0)
                check(summary, filters, checkPages);
            std::fflush(stdout);
        });
        screen.FormShow();
        report::ScreenFilters::type(filters, screen);
        screen.B_VisualizaClick(nullptr);
        database.close();
    }
    hostdb::closeSession(handle);
}

} // namespace

int main(int argc, char **argv)
{
    if (benchAnswersHelp(argc, argv,
                         "Uso: talvo_drilldown_bench [--runs N] [--check P] PASTA\n"
                         "  PASTA     uma cópia do banco de demonstração na escala 100\n"
                         "  --runs N  quantas vezes cada detalhamento é medido (5)\n"
                         "  --check P confere os totais do detalhamento nas primeiras P páginas (0: não confere)\n"))
        return 0;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    int runs = 5;
    int checkPages = 0;
    QString dir;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--check") && i + 1 < args.size())
            checkPages = std::max(0, args[++i].toInt());
        else
            dir = args[i];
    }
    if (dir.isEmpty()) {
        std::fprintf(stderr, "Uso: talvo_drilldown_bench [--runs N] [--check P] PASTA_DO_BANCO_ESCALA_100\n");
        return 2;
    }
    run(dir, runs, checkPages);
    return 0;
}
