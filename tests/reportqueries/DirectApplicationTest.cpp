#include "ReportFixture.h"

#include <gtest/gtest.h>

// Direct applications: the allocated share of a receipt note, the two join shapes, the last-entry
// value per text and the material types each text counts.
namespace {

using F = ReportFixture;

const QStringList kReportTexts = {"Q_Relatorio", "Q_RelatorioObjetoCusto", "Q_RelatorioDetalhe",
                                  "Q_RelatorioObjetoCustoDetalhe"};

// Material 100 lives in warehouse 1; the note's item went to warehouse `itemWarehouse` and the
// allocation names warehouse `allocationWarehouse`.
void applyMaterial(F &f, int material, int itemWarehouse, int allocationWarehouse, double quantity = 4,
                   double unitValue = 10, int company = 1)
{
    const int n = f.add(F::Nota{.valorTotal = 1000, .empresa = company});
    f.add(n, F::ItemEntrada{.material = material, .almoxarifado = itemWarehouse, .quantidade = quantity,
                            .valorUnitario = unitValue});
    f.add(n, F::Rateio{.material = material, .almoxarifado = allocationWarehouse, .valor = 250, .empenho = 7});
}

TEST(ReportDirectApplication, ShareOfTheNoteTimesQuantityTimesLastEntryValueUnderBothValuations)
{
    F f;
    applyMaterial(f, 100, 1, 1);
    for (const QString &text : kReportTexts)
        for (int valor : {0, 1}) {
            F::Parametros p;
            p.valor = valor;
            const auto rows = f.run(text, p);
            ASSERT_EQ(rows.size(), 1) << text.toStdString();
            EXPECT_DOUBLE_EQ(rows[0]["VALOR"].toDouble(), 0.25 * 4 * 10) << text.toStdString();
        }
}

TEST(ReportDirectApplication, JoinShapesDifferBetweenTheTexts)
{
    struct Case
    {
        const char *name;
        int material, itemWarehouse, allocationWarehouse;
        // Listed by Q_Relatorio, Q_RelatorioObjetoCusto, Q_RelatorioDetalhe, Q_RelatorioObjetoCustoDetalhe.
        std::array<bool, 4> listed;
    };
    const Case cases[] = {
        {"material, allocation on the item's warehouse", 100, 2, 2, {true, false, true, false}},
        {"material, allocation on the material's home warehouse", 100, 2, 1, {false, true, false, true}},
        {"service, allocation on the item's warehouse", 300, 2, 2, {false, false, true, false}},
        {"service, allocation on the material's home warehouse", 300, 2, 1, {true, true, false, true}},
    };
    for (const Case &c : cases) {
        F f;
        f.entrada(c.material, 10, "2025-12-01 00:00:00"); // a last-entry value for every shape
        applyMaterial(f, c.material, c.itemWarehouse, c.allocationWarehouse);
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(f.run(kReportTexts[t]).size(), c.listed[t] ? 1 : 0) << c.name << " / " << kReportTexts[t].toStdString();
    }
}

// The warehouse filter tests the item's warehouse; the company filter the joined warehouse's company.
TEST(ReportDirectApplication, WarehouseFilterOnTheItemCompanyFilterOnTheJoinedWarehouse)
{
    F f;
    f.entrada(100, 10, "2025-12-01 00:00:00");
    applyMaterial(f, 100, 2, 1); // home shape: joined warehouse 1 (company 1), item in warehouse 2
    struct Case
    {
        double almoxarifado, empresa;
        bool listed;
    };
    for (const Case &c : {Case{2, 0, true}, Case{1, 0, false}, Case{0, 1, true}, Case{0, 2, false}}) {
        F::Parametros p;
        p.almoxarifado = c.almoxarifado;
        p.empresa = c.empresa;
        EXPECT_EQ(f.run("Q_RelatorioObjetoCustoDetalhe", p).size(), c.listed ? 1 : 0)
            << c.almoxarifado << "/" << c.empresa;
    }
}

// The cost-object summary looks the last entry up in the note's company and the joined warehouse,
// and only when that value is 0 in any company and warehouse; the other texts always look anywhere.
TEST(ReportDirectApplication, LastEntryValueOfTheCostObjectSummary)
{
    struct Case
    {
        const char *name;
        double ownUnitValue;   // the direct application's own receipt: company 1, warehouse 1
        int itemWarehouse;     // where the applied item went
        double costObjectText; // expected line value in Q_RelatorioObjetoCusto
        double otherTexts;     // expected in the three others (latest entry anywhere: 30)
    };
    const Case cases[] = {
        {"own company and warehouse", 10, 1, 0.25 * 4 * 10, 0.25 * 4 * 30},
        {"zero there falls back to any", 0, 1, 0.25 * 4 * 30, 0.25 * 4 * 30},
    };
    for (const Case &c : cases) {
        F f;
        const int n = f.add(F::Nota{.data = "2026-01-02 00:00:00", .valorTotal = 1000, .empresa = 1});
        f.add(n, F::ItemEntrada{.almoxarifado = c.itemWarehouse, .quantidade = 4, .valorUnitario = c.ownUnitValue});
        f.add(n, F::Rateio{.almoxarifado = 1, .valor = 250});
        f.entrada(100, 30, "2026-01-03 00:00:00", 1, 2, 2); // later, in company 2, warehouse 2
        const auto rows = f.run("Q_RelatorioObjetoCusto");
        ASSERT_EQ(rows.size(), 1) << c.name;
        EXPECT_DOUBLE_EQ(rows[0]["VALOR"].toDouble(), c.costObjectText) << c.name;
        for (const char *text : {"Q_Relatorio", "Q_RelatorioDetalhe", "Q_RelatorioObjetoCustoDetalhe"}) {
            const auto other = f.run(text);
            ASSERT_EQ(other.size(), 1) << c.name;
            EXPECT_DOUBLE_EQ(other[0]["VALOR"].toDouble(), c.otherTexts) << c.name << " " << text;
        }
    }
}

TEST(ReportDirectApplication, NoEntryInTheNotesCompanyAndWarehouseStaysWithoutValue)
{
    F f;
    // The item went to warehouse 2 (company 1's note); the material's home is warehouse 1, where
    // nothing was ever received: the summary by cost object has no value and drops the line.
    applyMaterial(f, 100, 2, 1);
    EXPECT_EQ(f.run("Q_RelatorioObjetoCusto").size(), 0);
    EXPECT_EQ(f.run("Q_RelatorioObjetoCustoDetalhe").size(), 1);
}

TEST(ReportDirectApplication, OtherMaterialTypesCountAsMaterialsOnlyInSummaries)
{
    F f;
    f.exec("INSERT INTO TALVO_MAT.MATERIAL (CODIGO_MATERIAL, NOME, CODIGO_UNIDADE_MEDIDA, CODIGO_FAMILIA,"
           " CODIGO_GRUPO, CODIGO_ALMOXARIFADO, TIPO_MATERIAL) VALUES (400, 'Locação', 'UN', 10, 1, 1, 'L')");
    applyMaterial(f, 400, 1, 1);
    EXPECT_EQ(f.run("Q_Relatorio").size(), 1);
    EXPECT_EQ(f.run("Q_RelatorioObjetoCusto").size(), 1);
    EXPECT_EQ(f.run("Q_RelatorioDetalhe").size(), 0);
    EXPECT_EQ(f.run("Q_RelatorioObjetoCustoDetalhe").size(), 0);
    F::Parametros servicesOnly;
    servicesOnly.adMaterial = 0;
    EXPECT_EQ(f.run("Q_Relatorio", servicesOnly).size(), 0);
}

TEST(ReportDirectApplication, CommitmentOfTheAllocationInTheAnalyticTexts)
{
    F f;
    applyMaterial(f, 100, 1, 1);
    for (const char *text : {"Q_RelatorioDetalhe", "Q_RelatorioObjetoCustoDetalhe"}) {
        const auto rows = f.run(text);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0]["CODIGO_EMPENHO"].toInt(), 7);
        EXPECT_EQ(rows[0]["DESC_EMPENHO"].toString(), QString::fromUtf8("Orçamento 2026"));
        EXPECT_EQ(rows[0]["DOCUMENTO"].toString(), "500");
    }
}

} // namespace

namespace {

// A note without a company: the cost-object summary asks for the last entry of "no company", which
// the host's server finds nowhere, so the allocation has no value and is dropped, on both servers;
// the texts that ask for any company still value it.
TEST(ReportDirectApplication, ANoteWithoutCompanyHasNoValueWhereTheNotesCompanyIsAskedFor)
{
    F f;
    f.entrada(100, 10, "2025-12-01 00:00:00");
    applyMaterial(f, 100, 1, 1);
    f.exec("UPDATE TALVO_MAT.NOTA_ENTRADA SET CODIGO_EMPRESA = NULL WHERE NOTA_ENTRADA = 500");
    EXPECT_EQ(f.run("Q_RelatorioObjetoCusto").size(), 0);
    EXPECT_EQ(f.run("Q_Relatorio").size(), 1);
}

} // namespace
