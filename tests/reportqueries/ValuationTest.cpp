#include "ReportFixture.h"

#include <gtest/gtest.h>

// Both valuations of stock movements, line rounding and the average of a group.
namespace {

using F = ReportFixture;

const QStringList kReportTexts = {"Q_Relatorio", "Q_RelatorioObjetoCusto", "Q_RelatorioDetalhe",
                                  "Q_RelatorioObjetoCustoDetalhe"};

double totalValue(const QVector<QVariantMap> &rows)
{
    double sum = 0;
    for (const auto &r : rows)
        sum += r["VALOR"].toDouble();
    return sum;
}

// "Última Compra" values every movement of the period at the last entry up to the final day,
// whatever the movement's own date; "Custo Médio" uses the ledger (or item) value.
TEST(ReportValuation, LastPurchaseIsTheLastEntryAtTheFinalDay)
{
    F f;
    f.entrada(100, 10, "2026-01-05 00:00:00");
    f.entrada(100, 20, "2026-01-20 00:00:00");
    f.entrada(100, 99, "2026-02-05 00:00:00"); // after the period: never used
    f.add(F::Requisicao{.quantidade = 3, .data = "2026-01-06 09:00:00", .valorLedger = 1});
    f.add(F::RequisicaoProduto{.quantidade = 2, .data = "2026-01-06 09:00:00", .valorLedger = 1});
    f.add(F::Devolucao{.quantidade = 1, .data = "2026-01-06 09:00:00", .valorLedger = 1});

    for (const QString &text : kReportTexts) {
        F::Parametros p;
        p.valor = 1;
        EXPECT_DOUBLE_EQ(totalValue(f.run(text, p)), 3 * 20 + 2 * 20 - 20) << text.toStdString();
        p.valor = 0;
        EXPECT_DOUBLE_EQ(totalValue(f.run(text, p)), 3 + 2 - 1) << text.toStdString();
    }
}

// Each line is rounded to cents before it is summed.
TEST(ReportValuation, LinesAreRoundedToCentsBeforeTheSum)
{
    F f;
    f.add(F::Requisicao{.quantidade = 3, .documento = "1", .valorLedger = 0.3333});
    f.add(F::Requisicao{.quantidade = 3, .documento = "1", .valorLedger = 0.3333});
    f.add(F::Devolucao{.quantidade = 1, .valorLedger = 0.3333});
    const auto rows = f.run("Q_RelatorioDetalhe");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_DOUBLE_EQ(rows[0]["VALOR"].toDouble(), -0.33); // returns sort before requisitions
    EXPECT_DOUBLE_EQ(rows[1]["VALOR"].toDouble(), 2.0);   // 2 x round(0.9999), not 1.9998
}

TEST(ReportValuation, AverageIsRoundedOnlyInTheFamilySummary)
{
    F f;
    f.add(F::Requisicao{.quantidade = 3, .valorLedger = 10.0 / 3.0 + 0.0001}); // line value 10.00
    struct Case
    {
        const char *text;
        double average;
    };
    const Case cases[] = {{"Q_Relatorio", 3.333},
                          {"Q_RelatorioObjetoCusto", 10.0 / 3.0},
                          {"Q_RelatorioDetalhe", 10.0 / 3.0},
                          {"Q_RelatorioObjetoCustoDetalhe", 10.0 / 3.0}};
    for (const Case &c : cases) {
        const auto rows = f.run(c.text);
        ASSERT_EQ(rows.size(), 1) << c.text;
        EXPECT_DOUBLE_EQ(rows[0]["VALOR"].toDouble(), 10.0) << c.text;
        EXPECT_DOUBLE_EQ(rows[0]["VALOR_UNITARIO_MEDIO"].toDouble(), c.average) << c.text;
    }
}

// A group whose lines all lack a value keeps its quantity with a NULL value and average.
TEST(ReportValuation, GroupWithoutAnyValueKeepsItsQuantity)
{
    F f;
    f.add(F::Requisicao{.quantidade = 3, .valorLedger = 1});
    F::Parametros p;
    p.valor = 1; // no entry at all: the last-entry value is NULL
    const auto rows = f.run("Q_RelatorioDetalhe", p);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0]["QUANTIDADE"].toDouble(), 3);
    EXPECT_TRUE(rows[0]["VALOR"].isNull());
    EXPECT_TRUE(rows[0]["VALOR_UNITARIO_MEDIO"].isNull());
}

} // namespace

namespace {

// Values sum as the host's decimal server sums them: a large requisition and its return leave no
// binary residue in the small lines' total, and a line at a half cent rounds up (1.005 is 1.01).
TEST(ReportValuation, ValuesAreSummedAndRoundedInDecimal)
{
    F f;
    f.add(F::Requisicao{.quantidade = 1, .valorLedger = 9999999.99});
    f.add(F::Requisicao{.quantidade = 1, .documento = "101", .valorLedger = 0.01});
    f.add(F::Devolucao{.quantidade = 1, .valorLedger = 9999999.99});
    f.add(F::Requisicao{.quantidade = 1, .documento = "102", .valorLedger = 1234.57});
    f.add(F::Requisicao{.quantidade = 1, .documento = "103", .valorLedger = 1.005});
    F::Parametros summary;
    summary.tipo = 0;
    for (const QString &text : {QStringLiteral("Q_Relatorio"), QStringLiteral("Q_RelatorioObjetoCusto")}) {
        const auto rows = f.run(text, summary);
        ASSERT_EQ(rows.size(), 1) << text.toStdString();
        EXPECT_EQ(rows[0]["VALOR"].toDouble(), 1235.59) << text.toStdString();
    }
}

} // namespace
