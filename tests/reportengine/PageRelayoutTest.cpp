#include "DisplayListQueries.h"
#include "ReportRows.h"

#include "report/layouts/ReportLayoutSet.h"

#include <gtest/gtest.h>

using namespace report;

// The report's own layouts over rows that fill dozens of pages: every page read back after
// generation (laid out again, as the cache holds only the last few) prints as the pass printed it,
// with the before-print steps of the groups run again on the way.
TEST(PageRelayout, EveryLayoutReadsBackThePagesOfItsPass)
{
    QVector<ReportRow> rows;
    for (int f = 0; f < 3; ++f)
        for (int o = 0; o < 4; ++o)
            for (int i = 0; i < 150; ++i) {
                ReportRow r;
                r.familia = f + 1;
                r.descFamilia = QStringLiteral("FAMÍLIA %1").arg(f + 1);
                r.objetoCusto = o + 1;
                r.descObjetoCusto = QStringLiteral("OBJETO %1").arg(o + 1);
                r.tipo = QStringLiteral("ADR").mid((i / 20) % 3, 1);
                r.material = 100 + i;
                r.documento = QString::number(1000 + i / 3);
                r.valor = 10.5 * (i % 7) - 3;
                rows.append(r);
            }
    LayoutServices services;
    services.planoContaUnificado = [] { return true; };
    ReportLayoutSet layouts(services);
    for (const char *name : {"ppReport_FOM", "ppReport_FAnalitico", "ppReport_OAnalitico"}) {
        ReportLayout &layout = layouts.layout(name);
        layout.setRowSource(reportRows(rows));
        QVector<QStringList> pass;
        ASSERT_TRUE(layout.report().generate([&](int page) {
            pass.append(displaylist::describe(*layout.report().page(page - 1)));
            return true;
        }));
        ASSERT_GT(pass.size(), 24) << name; // twice the pages cached: every page is laid out again
        for (int i = 0; i < pass.size(); ++i)
            ASSERT_EQ(displaylist::describe(*layout.report().page(i)), pass[i]) << name << ", page " << i + 1;
    }
}

namespace {
struct NoVisit : ReportWalkVisitor
{
    void begin(const ReportWalkHead &) override {}
    void groupHeader(int, const QString &) override {}
    void detail(const RowSource &, int) override {}
    void groupFooter(int, const QString &, const ColumnTotals &) override {}
    void summary(const QString &, const ColumnTotals &) override {}
};
} // namespace

// A walk over the rows after generation (the spreadsheet export does one) carries its own moment,
// and the pages laid out again afterwards still print the moment of their generation.
TEST(PageRelayout, PagesKeepTheirMomentAfterAWalk)
{
    QVector<ReportRow> rows;
    for (int i = 0; i < 1500; ++i) {
        ReportRow r;
        r.familia = 1 + i / 500;
        r.descFamilia = QStringLiteral("FAMÍLIA %1").arg(r.familia);
        r.material = 100 + i;
        r.valor = i;
        rows.append(r);
    }
    QDateTime now(QDate(2026, 12, 15), QTime(8, 0));
    LayoutServices services;
    services.clock = [&now] { return now; };
    ReportLayoutSet layouts(services);
    ReportLayout &layout = layouts.layout("ppReport_FM");
    layout.setRowSource(reportRows(rows));
    QVector<QStringList> pass;
    ASSERT_TRUE(layout.report().generate([&](int page) {
        pass.append(displaylist::describe(*layout.report().page(page - 1)));
        return true;
    }));
    ASSERT_GT(pass.size(), 24);
    now = now.addSecs(3 * 3600);
    NoVisit visitor;
    ASSERT_TRUE(layout.report().walk(visitor));
    for (int i = 0; i < pass.size(); ++i)
        ASSERT_EQ(displaylist::describe(*layout.report().page(i)), pass[i]) << "page " << i + 1;
}
