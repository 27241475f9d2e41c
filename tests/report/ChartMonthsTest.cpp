/*
 * Compares the monthly chart of a quarter with the reports of its three months. Movements of
 * several kinds are stored first, then four layouts run their query over the whole quarter and
 * build chart data from the rows. For each month the same query runs again over that month alone,
 * and its total must equal the sum of the chart's series. The expected values thus come from the
 * report itself and not from figures written down here.
 */
#include "reportqueries/ReportFixture.h"

#include "report/layouts/ReportLayoutSet.h"
#include "reportengine/ChartDataBuilder.h"
#include "reportengine/QueryRowSource.h"

#include <gtest/gtest.h>

namespace {

using F = ReportFixture;

// The chart "Valor por mês" of a quarter against each month's own report with the same filters:
// a movement counts in the month of its own date, also without a ledger entry (no entry date) or
// with one typed in the following month.
TEST(ChartMonths, EachMonthsColumnIsThatMonthsOwnReport)
{
    F f;
    f.add(F::Requisicao{.quantidade = 2, .valorItem = 10, .data = "2026-01-15 10:00:00", .comLedger = false});
    // Moved on 27 February but entered on 2 March. It has to count in February, both in the chart
    // and in that month's report.
    f.add(F::Requisicao{.quantidade = 3, .data = "2026-02-27 16:00:00", .objeto = 10, .valorLedger = 5,
                        .digitacao = "2026-03-02 08:00:00"});
    f.add(F::RequisicaoProduto{.material = 200, .quantidade = 4, .valorItem = 7, .data = "2026-03-05 09:00:00",
                               .comLedger = false});
    f.add(F::Devolucao{.quantidade = 1, .data = "2026-03-20 11:00:00", .objeto = 10, .valorLedger = 5,
                       .digitacao = "2026-03-20 11:00:00"});
    // The invoice's key is kept, because its item and its cost apportionment are added under it.
    const int nota = f.add(F::Nota{.numero = 900, .data = "2026-02-10 00:00:00", .valorTotal = 100});
    f.add(nota, F::ItemEntrada{.quantidade = 2, .valorUnitario = 12.5});
    f.add(nota, F::Rateio{.objeto = 1, .valor = 100});

    report::ReportLayoutSet layouts{report::LayoutServices{}};
    struct Case
    {
        const char *layout;
        const char *query;
        double tipo, nivel, material;
    };
    const Case cases[] = {
        {"ppReport_F", "Q_Relatorio", 0, 0, 0},
        {"ppReport_FOM", "Q_Relatorio", 0, 1, 1},
        {"ppReport_O", "Q_RelatorioObjetoCusto", 0, 0, 0},
        {"ppReport_OAnalitico", "Q_RelatorioObjetoCusto", 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.layout);
        // The analytic case reads a query of its own: with tipo 1, Q_RelatorioObjetoCusto becomes
        // Q_RelatorioObjetoCustoDetalhe.
        const QString text = c.tipo == 1 ? QStringLiteral("%1Detalhe").arg(QLatin1String(c.query)) : c.query;
        const auto parameters = [&](QDate first, QDate last) {
            F::Parametros p;
            p.dataInicial = first;
            p.dataFinal = last;
            p.tipo = c.tipo;
            // One value sets both flags, so cost object and family are shown or hidden together.
            p.exibeObjeto = p.exibeFamilia = c.nivel;
            p.exibeMaterial = c.material;
            return p;
        };
        f.run(text, parameters(QDate(2026, 1, 1), QDate(2026, 3, 31)));
        // Built straight after the quarter's run, because it reads that run's rows through
        // f.query() and the loop below runs further queries.
        const report::ChartData chart =
            report::ChartDataBuilder::build(layouts.layout(c.layout).report().layout(), report::QueryRowSource(&f.query()));
        ASSERT_EQ(chart.months.size(), 3);
        for (int m = 0; m < 3; ++m) {
            SCOPED_TRACE(m + 1);
            double column = 0;
            // A month's column is split over the series, so its height is their sum at index m.
            for (const report::ChartMonthSeries &series : chart.monthSeries)
                column += series.values[m];
            const QDate first(2026, m + 1, 1);
            double report = 0;
            // The last day is found by going one month on and one day back. For m = 1 that is 1
            // February, 1 March, 28 February.
            for (const QVariantMap &row : f.run(text, parameters(first, first.addMonths(1).addDays(-1))))
                report += row.value("VALOR").toDouble();
            // Without this, an empty month would pass as 0 against 0 and prove nothing.
            EXPECT_NE(report, 0);
            // The two sums add the values in different groupings, so they may differ in the last
            // digits.
            EXPECT_NEAR(column, report, 1e-9);
        }
    }
}

} // namespace
