// The charts of a paginated report on the scale-100 demo database: the summary by family of one
// month (about a thousand pages) and of the year, with the screen's default choices. Once the
// report is paginated it times, each the median of several runs:
//
//   data    the chart data from the report's rows in memory (ChartDataBuilder: one pass, no query);
//   panel   the preview's panel: both charts laid out for a 700 x 900 pixel panel and painted;
//   page    the page of charts after the last page, built and painted at 150 dpi (A4).
//
// Usage: talvo_chart_bench [--runs N] DIR   (DIR holds the scale-100 database, e.g. bench-data/scale100)

#include "../ReportParams.h"
#include "dataaccess/Database.h"
#include "dataaccess/Query.h"
#include "hostdb/HostDatabase.h"
#include "report/layouts/ReportLayoutSet.h"
#include "report/queries/QueryText.h"
#include "report/screen/ReportChoice.h"
#include "reportengine/ChartDataBuilder.h"
#include "reportengine/ChartLayout.h"
#include "reportengine/ChartedReport.h"
#include "reportengine/PagePainter.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <vector>
#include "../BenchUsage.h"

namespace {

double msSince(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void run(const char *name, const QString &dir, QDate from, QDate to, int runs)
{
    sqlite3 *handle = hostdb::openSession(dir, QStringLiteral("ANA.SILVA"));
    {
        db::Database database;
        database.setDatabaseName(QStringLiteral("Data_Base"));
        database.adoptHandle(handle);

        const report::ReportChoice choice = report::ReportChoice::decide(report::ReportOptions{});
        db::Query query;
        query.setDatabaseName(QStringLiteral("Data_Base"));
        query.setSql(report::QueryText::lines(choice.text));
        bindReportParams(query, {.from = from, .to = to, .tipo = double(choice.tipo), .adMaterial = 0,
                                 .adServico = 0, .exibeObjeto = double(choice.exibeNivel),
                                 .exibeFamilia = double(choice.exibeNivel),
                                 .exibeMaterial = double(choice.exibeMaterial)});
        QElapsedTimer t;
        t.start();
        query.open();
        const double openMs = msSince(t);
        report::ReportLayoutSet layouts{report::LayoutServices{}};
        report::ReportLayout &layout = layouts.layout(choice.layout);
        layout.setQuery(&query);
        t.start();
        layout.report().generate();
        const double paginateMs = msSince(t);
        const report::BandReport &paginated = layout.report();

        std::vector<double> dataMs, panelMs, pageMs;
        report::ChartData data;
        for (int i = 0; i < runs; ++i) {
            t.start();
            data = report::ChartDataBuilder::build(paginated.layout(), *paginated.rowSource());
            dataMs.push_back(msSince(t));

            QImage panel(700, 900, QImage::Format_ARGB32_Premultiplied);
            panel.fill(Qt::white);
            t.start();
            {
                const qreal perMm = 96 / 25.4;
                report::TextMeasure measure;
                report::DisplayPage drawing;
                QVector<report::ChartHit> hits;
                const QSizeF sizeMm(panel.width() / perMm, panel.height() / perMm);
                report::ChartLayout(measure).place(data, QRectF(QPointF(3, 3), sizeMm - QSizeF(6, 6)), drawing, &hits);
                QPainter painter(&panel);
                report::PagePainter(painter, sizeMm, QRectF(panel.rect())).paint(drawing);
            }
            panelMs.push_back(msSince(t));

            report::ChartedReport charted(layout.report());
            QImage a4(1240, 1754, QImage::Format_ARGB32_Premultiplied);
            a4.fill(Qt::white);
            t.start();
            {
                QPainter painter(&a4);
                charted.paintPage(charted.pageCount() - 1, painter, QRectF(a4.rect()));
            }
            pageMs.push_back(msSince(t));
        }
        std::printf("%-5s rows=%d pages=%d groups=%d months=%d open_ms=%.0f paginate_ms=%.0f | data_ms=%.2f "
                    "panel_ms=%.2f data+panel_ms=%.2f page_ms=%.2f\n",
                    name, paginated.rowSource()->rowCount(), paginated.pageCount(), data.groupCount,
                    int(data.months.size()), openMs, paginateMs, median(dataMs), median(panelMs),
                    median(dataMs) + median(panelMs), median(pageMs));
        std::fflush(stdout);
        database.close();
    }
    hostdb::closeSession(handle);
}

} // namespace

int main(int argc, char **argv)
{
    if (benchAnswersHelp(argc, argv,
                         "Uso: talvo_chart_bench [--runs N] PASTA\n"
                         "  PASTA    o banco de demonstração na escala 100 (bench-data/scale100)\n"
                         "  --runs N quantas vezes cada gráfico é montado (7)\n"))
        return 0;
    QGuiApplication app(argc, argv);
    int runs = 7;
    QString dir;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            dir = args[i];
    }
    if (dir.isEmpty()) {
        std::fprintf(stderr, "Uso: talvo_chart_bench [--runs N] PASTA_DO_BANCO_ESCALA_100\n");
        return 2;
    }
    run("mes", dir, QDate(2026, 6, 1), QDate(2026, 6, 30), runs);
    run("ano", dir, QDate(2026, 1, 1), QDate(2026, 12, 31), runs);
    return 0;
}
